// The floor of the command-line tool's benchmark: a console program that does nothing.
int main() {
    return 0;
}
