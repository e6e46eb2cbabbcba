// A secret kept or read back through SecretFile by a process of its own, so that a script can
// run it as another user:
//   qc-secret-probe keep FILE TEXT   seals TEXT into FILE
//   qc-secret-probe read FILE        prints the secret; exit 1 when it does not open
#include "SecretFile.h"

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc == 4 && std::wstring(argv[1]) == L"keep") {
        const std::wstring text = argv[3];
        std::string error;
        if (KeepSecret(argv[2], std::string(text.begin(), text.end()), error))
            return 0;
        std::fprintf(stderr, "qc-secret-probe: %s\n", error.c_str());
        return 2;
    }
    if (argc == 3 && std::wstring(argv[1]) == L"read") {
        const std::string secret = ReadSecret(argv[2]);
        std::printf("%s", secret.c_str());
        return secret.empty() ? 1 : 0;
    }
    std::fprintf(stderr, "usage: qc-secret-probe keep FILE TEXT | read FILE\n");
    return 2;
}
