// SPDX-License-Identifier: GPL-3.0-or-later
// A user's pointer and keyboard on a Wayland compositor, for the desktop tests: one virtual
// pointer (zwlr_virtual_pointer_v1) and one virtual keyboard (zwp_virtual_keyboard_v1, a US
// keymap) kept for the whole run, so that a button or a key held down stays down across
// moves and clicks, as a drag or a Shift-click needs; and activation tokens
// (xdg_activation_v1), as a launcher hands them to the programs it starts. Reads one command
// a line on its input and answers each with a line once the compositor has taken it:
//
//   move X Y                    the pointer to X, Y of the outputs' layout ("ok")
//   press|release|click [right] the left (or right) button ("ok")
//   keydown|keyup|key KEYSYM    a key by its keysym name: Shift_L, Control_L, a, Down, F1 ("ok")
//   token APP-ID                a new activation token (the token itself)
//
// Usage: wayland_input WIDTH HEIGHT (the size of the outputs' layout).

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"
#include "xdg-activation-v1-client-protocol.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// Connects to the compositor, makes the two virtual devices and then serves commands until its
// input ends. The registry callback fills Globals during the first round trip, and main() creates
// the devices from what it finds there. Pointer commands go out directly, while key commands pass
// through Keyboard, which turns a name into a keycode and tracks the modifiers. Input requests are
// followed by a round trip before "ok" is printed, so whoever reads the answer knows the
// compositor has handled them; a token request waits for its event instead.
constexpr std::uint32_t LeftButton = 0x110;  // BTN_LEFT of linux/input-event-codes.h
constexpr std::uint32_t RightButton = 0x111;
constexpr std::uint32_t Pressed = 1;
constexpr std::uint32_t Released = 0;

constexpr std::uint32_t KeymapFormatXkbV1 = 1;  // wl_keyboard.keymap_format.xkb_v1
// Subtracted when a key is sent: the A key is 38 in the xkb keymap and goes out as evdev code 30.
constexpr std::uint32_t EvdevOffset = 8;        // xkb keycodes are the evdev codes plus 8

// Filled by global(); a member still null after the first round trip means the compositor does not
// offer that interface. Only activation may be missing: "token" is then answered as an unknown
// command.
struct Globals {
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* pointers = nullptr;
    zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
    xdg_activation_v1* activation = nullptr;
};

// The keyboard: its keymap, the state of its modifiers, the compositor's device.
struct Keyboard {
    xkb_context* context = nullptr;
    xkb_keymap* keymap = nullptr;
    // Follows each key sent, so it knows which modifiers are held from one command to the next.
    xkb_state* state = nullptr;
    zwp_virtual_keyboard_v1* device = nullptr;

    // Must succeed before send() or keycodeOf() is used: they need the device and the keymap made
    // here. The compositor gets the keymap as text in a memory file, because the protocol passes
    // it by file descriptor, and it has to have it before the first key.
    bool start(zwp_virtual_keyboard_manager_v1* manager, wl_seat* seat) {
        context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
        keymap = context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
        if (!keymap)
            return false;
        state = xkb_state_new(keymap);
        char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
        // The terminating null is part of the size announced to the compositor.
        const std::size_t size = std::strlen(text) + 1;
        const int fd = memfd_create("keymap", MFD_CLOEXEC);
        const bool written = fd >= 0 && write(fd, text, size) == static_cast<ssize_t>(size);
        std::free(text);
        if (!written)
            return false;
        device = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager, seat);
        zwp_virtual_keyboard_v1_keymap(device, KeymapFormatXkbV1, fd, static_cast<std::uint32_t>(size));
        // libwayland duplicates a descriptor when it queues the request, so this copy can be
        // closed before anything is flushed.
        close(fd);
        return true;
    }
    // The key that gives `keysym` without modifiers; 0 for none.
    xkb_keycode_t keycodeOf(const std::string& name) const {
        // Names are case-sensitive, and only the unshifted level is searched: "a" is found, but
        // "A" sits on the Shift level and gives 0. A capital takes keydown Shift_L, key a, keyup
        // Shift_L.
        const xkb_keysym_t wanted = xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_NO_FLAGS);
        if (wanted == XKB_KEY_NoSymbol)
            return 0;
        // The highest keycode is itself valid, hence the <=. If several keys give the keysym, the
        // lowest keycode wins.
        for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap); code <= xkb_keymap_max_keycode(keymap); ++code) {
            const xkb_keysym_t* syms = nullptr;
            const int count = xkb_keymap_key_get_syms_by_level(keymap, code, 0, 0, &syms);
            for (int i = 0; i < count; ++i)
                if (syms[i] == wanted)
                    return code;
        }
        return 0;
    }
    void send(xkb_keycode_t code, bool down, std::uint32_t time) {
        zwp_virtual_keyboard_v1_key(device, time, code - EvdevOffset, down ? 1 : 0);
        // The state is updated before it is serialized, so the modifiers sent next include this
        // key's effect: after Shift_L goes down, the depressed mask holds Shift, and an "a" sent
        // later is typed with it.
        xkb_state_update_key(state, code, down ? XKB_KEY_DOWN : XKB_KEY_UP);
        zwp_virtual_keyboard_v1_modifiers(device, xkb_state_serialize_mods(state, XKB_STATE_MODS_DEPRESSED),
                                          xkb_state_serialize_mods(state, XKB_STATE_MODS_LATCHED),
                                          xkb_state_serialize_mods(state, XKB_STATE_MODS_LOCKED),
                                          xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE));
    }
};

// Called once for each interface the compositor announces. The first seat is kept if there are
// several. Everything is bound at version 1, so only requests and events of that version may be
// used on these objects.
void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat)
        globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        globals->pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        globals->keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    else if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
        globals->activation =
            static_cast<xdg_activation_v1*>(wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}

// Has nothing to do, but must exist: libwayland aborts when an event arrives for a null listener
// entry.
void globalRemoved(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener RegistryListener = {global, globalRemoved};

// Copies the text into the string main() waits on, as the event's own string does not outlive the
// callback.
void tokenDone(void* data, xdg_activation_token_v1*, const char* token) { *static_cast<std::string*>(data) = token; }

const xdg_activation_token_v1_listener TokenListener = {tokenDone};

// Milliseconds since the first call, which returns about 0. Both devices share this steady clock,
// so their timestamps never step back when the system time is changed; the 32-bit value wraps
// after some 49 days.
std::uint32_t now() {
    static const auto start = std::chrono::steady_clock::now();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

}  // namespace

// Returns 2 for a wrong argument count, 1 when the compositor is unreachable, lacks a needed
// interface or goes away, and 0 at the end of input.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: wayland_input WIDTH HEIGHT\n";
        return 2;
    }
    const auto width = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10));
    const auto height = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::cerr << "wayland_input: no Wayland display\n";
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &RegistryListener, &globals);
    // The globals are announced only while events are dispatched; until this returns, every member
    // of globals is null.
    wl_display_roundtrip(display);
    if (!globals.pointers) {
        std::cerr << "wayland_input: the compositor has no virtual pointers\n";
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.pointers, globals.seat);
    Keyboard keyboard;
    // The order of the tests matters: start() runs only once both the manager and the seat are
    // known to be there.
    if (!globals.keyboards || !globals.seat || !keyboard.start(globals.keyboards, globals.seat)) {
        std::cerr << "wayland_input: no virtual keyboard\n";
        return 1;
    }
    wl_display_roundtrip(display);

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "move") {
            // A number left out stays 0: "move 5" goes to 5, 0.
            std::uint32_t x = 0;
            std::uint32_t y = 0;
            words >> x >> y;
            // The compositor takes the position as a share of the given extent: with a WIDTH of
            // 1920, an X of 960 is the middle of the layout.
            zwlr_virtual_pointer_v1_motion_absolute(pointer, now(), x, y, width, height);
            // A frame closes the group of pointer events before it; the press and the release of a
            // click each get their own.
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if (command == "press" || command == "release" || command == "click") {
            std::string which;
            words >> which;
            // Any other word, or none, means the left button.
            const std::uint32_t button = which == "right" ? RightButton : LeftButton;
            // "click" passes both this test and the next, so it presses and then releases; "press"
            // and "release" pass one each.
            if (command != "release") {
                zwlr_virtual_pointer_v1_button(pointer, now(), button, Pressed);
                zwlr_virtual_pointer_v1_frame(pointer);
            }
            if (command != "press") {
                zwlr_virtual_pointer_v1_button(pointer, now(), button, Released);
                zwlr_virtual_pointer_v1_frame(pointer);
            }
        } else if (command == "keydown" || command == "keyup" || command == "key") {
            std::string name;
            words >> name;
            const xkb_keycode_t code = keyboard.keycodeOf(name);
            if (code == 0) {
                std::cout << "unknown key: " << name << std::endl;
                continue;
            }
            // The same pairing as for buttons: "key" goes down and up, the other two do one half.
            if (command != "keyup")
                keyboard.send(code, true, now());
            if (command != "keydown")
                keyboard.send(code, false, now());
        } else if (command == "token" && globals.activation) {
            std::string appId;
            words >> appId;
            std::string token;
            xdg_activation_token_v1* request = xdg_activation_v1_get_activation_token(globals.activation);
            // The listener and the optional app id have to be in place before the commit, which is
            // what asks for the token.
            xdg_activation_token_v1_add_listener(request, &TokenListener, &token);
            if (!appId.empty())
                xdg_activation_token_v1_set_app_id(request, appId.c_str());
            xdg_activation_token_v1_commit(request);
            // Other events may arrive first, so dispatching goes on until tokenDone() has filled
            // the string; a lost connection ends the wait too.
            while (token.empty() && wl_display_dispatch(display) != -1) {
            }
            xdg_activation_token_v1_destroy(request);
            std::cout << token << std::endl;
            // The token is the whole answer, so the "ok" below is skipped.
            continue;
        } else {
            std::cout << "unknown: " << line << std::endl;
            continue;
        }
        if (wl_display_roundtrip(display) == -1) {
            std::cerr << "wayland_input: the compositor went away\n";
            return 1;
        }
        // std::endl flushes, so a program driving this one through a pipe gets the answer at once.
        std::cout << "ok" << std::endl;
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    // Requests are only queued when made; this round trip delivers the pointer's destruction
    // before the connection closes.
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
