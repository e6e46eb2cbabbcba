/*
 * Claims the set keys from Windows for one window and turns the identifier of a WM_HOTKEY back
 * into an action. Registration has to run on the thread that created the window.
 */
#include "HotkeyRegistration.h"

namespace {

// Identifiers 1..7, one per action; 0 is not one.
int IdOf(int action) {
    return action + 1;
}

static_assert(HotkeyModifier::kAlt == MOD_ALT && HotkeyModifier::kCtrl == MOD_CONTROL &&
                  HotkeyModifier::kShift == MOD_SHIFT && HotkeyModifier::kWin == MOD_WIN,
              "the key names keep Windows' modifier bits");

} // namespace

std::vector<std::string> HotkeyRegistration::RegisterAll(const TraySettings& settings) {
    // Releasing the old keys first lets this be called again after the settings change, without
    // colliding with our own registrations.
    UnregisterAll();
    std::vector<std::string> taken;
    for (int action = 0; action < kHotkeyActionCount; ++action) {
        const Hotkey& key = settings.keys[action];
        if (!key.IsSet())
            continue;
        // MOD_NOREPEAT gives one message per press however long the key is held. Only identifiers
        // that succeed are remembered for release.
        if (RegisterHotKey(owner_, IdOf(action), key.modifiers | MOD_NOREPEAT, key.key))
            registered_.push_back(IdOf(action));
        else
            taken.push_back(HotkeyName(key));
    }
    return taken;
}

void HotkeyRegistration::UnregisterAll() {
    for (const int id : registered_)
        UnregisterHotKey(owner_, id);
    registered_.clear();
}

bool HotkeyRegistration::ActionOf(WPARAM id, HotkeyAction& action) {
    // Checked before subtracting, because WPARAM is unsigned and 0 would wrap around. Identifier 3
    // becomes action 2.
    if (id < 1 || id > (WPARAM)kHotkeyActionCount)
        return false;
    action = (HotkeyAction)(id - 1);
    return true;
}
