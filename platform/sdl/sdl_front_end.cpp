#include "platform/sdl/sdl_front_end.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/utf8.h"
#include "platform/video.h"

namespace pc {

namespace {

constexpr uint64_t FRAME_INTERVAL_MS = 16;  // about 60 frames a second at most
constexpr int BUSY_POLLS = 3;               // empty polls allowed before a poll waits for events
constexpr uint64_t NEVER = UINT64_MAX;
constexpr uint64_t BUTTON_HOLD_MS = 250;  // a program that never reads the mouse is not held up

HostKey key_from_symbol(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z)
        return static_cast<HostKey>(static_cast<int>(HostKey::A) + (sym - SDLK_a));
    if (sym >= SDLK_1 && sym <= SDLK_9)
        return static_cast<HostKey>(static_cast<int>(HostKey::D1) + (sym - SDLK_1));
    switch (sym) {
        case SDLK_0:
            return HostKey::D0;
        case SDLK_MINUS:
            return HostKey::MINUS;
        case SDLK_EQUALS:
            return HostKey::EQUALS;
        case SDLK_LEFTBRACKET:
            return HostKey::LEFT_BRACKET;
        case SDLK_RIGHTBRACKET:
            return HostKey::RIGHT_BRACKET;
        case SDLK_BACKSLASH:
            return HostKey::BACKSLASH;
        case SDLK_SEMICOLON:
            return HostKey::SEMICOLON;
        case SDLK_QUOTE:
            return HostKey::APOSTROPHE;
        case SDLK_BACKQUOTE:
            return HostKey::GRAVE;
        case SDLK_COMMA:
            return HostKey::COMMA;
        case SDLK_PERIOD:
            return HostKey::PERIOD;
        case SDLK_SLASH:
            return HostKey::SLASH;
        default:
            return HostKey::NONE;
    }
}

// The keypad without Num Lock is the cursor pad.
HostKey keypad_key(SDL_Scancode sc, bool num_lock) {
    struct Pad {
        SDL_Scancode sc;
        HostKey digit, move;
    };
    static const Pad PAD[] = {
        {SDL_SCANCODE_KP_0, HostKey::KP_0, HostKey::INSERT},
        {SDL_SCANCODE_KP_1, HostKey::KP_1, HostKey::END},
        {SDL_SCANCODE_KP_2, HostKey::KP_2, HostKey::DOWN},
        {SDL_SCANCODE_KP_3, HostKey::KP_3, HostKey::PAGE_DOWN},
        {SDL_SCANCODE_KP_4, HostKey::KP_4, HostKey::LEFT},
        {SDL_SCANCODE_KP_5, HostKey::KP_5, HostKey::NONE},
        {SDL_SCANCODE_KP_6, HostKey::KP_6, HostKey::RIGHT},
        {SDL_SCANCODE_KP_7, HostKey::KP_7, HostKey::HOME},
        {SDL_SCANCODE_KP_8, HostKey::KP_8, HostKey::UP},
        {SDL_SCANCODE_KP_9, HostKey::KP_9, HostKey::PAGE_UP},
        {SDL_SCANCODE_KP_PERIOD, HostKey::KP_PERIOD, HostKey::DELETE},
    };
    for (const Pad& p : PAD) {
        if (p.sc == sc) return num_lock ? p.digit : p.move;
    }
    return HostKey::NONE;
}

// The keys that do not depend on the layout or on Num Lock.
HostKey key_from_scancode(SDL_Scancode sc) {
    struct Key {
        SDL_Scancode sc;
        HostKey key;
    };
    static const Key KEYS[] = {
        {SDL_SCANCODE_F1, HostKey::F1},
        {SDL_SCANCODE_F2, HostKey::F2},
        {SDL_SCANCODE_F3, HostKey::F3},
        {SDL_SCANCODE_F4, HostKey::F4},
        {SDL_SCANCODE_F5, HostKey::F5},
        {SDL_SCANCODE_F6, HostKey::F6},
        {SDL_SCANCODE_F7, HostKey::F7},
        {SDL_SCANCODE_F8, HostKey::F8},
        {SDL_SCANCODE_F9, HostKey::F9},
        {SDL_SCANCODE_F10, HostKey::F10},
        {SDL_SCANCODE_F11, HostKey::F11},
        {SDL_SCANCODE_F12, HostKey::F12},
        {SDL_SCANCODE_RETURN, HostKey::ENTER},
        {SDL_SCANCODE_ESCAPE, HostKey::ESCAPE},
        {SDL_SCANCODE_BACKSPACE, HostKey::BACKSPACE},
        {SDL_SCANCODE_TAB, HostKey::TAB},
        {SDL_SCANCODE_SPACE, HostKey::SPACE},
        {SDL_SCANCODE_INSERT, HostKey::INSERT},
        {SDL_SCANCODE_DELETE, HostKey::DELETE},
        {SDL_SCANCODE_HOME, HostKey::HOME},
        {SDL_SCANCODE_END, HostKey::END},
        {SDL_SCANCODE_PAGEUP, HostKey::PAGE_UP},
        {SDL_SCANCODE_PAGEDOWN, HostKey::PAGE_DOWN},
        {SDL_SCANCODE_UP, HostKey::UP},
        {SDL_SCANCODE_DOWN, HostKey::DOWN},
        {SDL_SCANCODE_LEFT, HostKey::LEFT},
        {SDL_SCANCODE_RIGHT, HostKey::RIGHT},
        {SDL_SCANCODE_KP_DIVIDE, HostKey::KP_DIVIDE},
        {SDL_SCANCODE_KP_MULTIPLY, HostKey::KP_MULTIPLY},
        {SDL_SCANCODE_KP_MINUS, HostKey::KP_MINUS},
        {SDL_SCANCODE_KP_PLUS, HostKey::KP_PLUS},
        {SDL_SCANCODE_KP_ENTER, HostKey::KP_ENTER},
        {SDL_SCANCODE_SCROLLLOCK, HostKey::SCROLL_LOCK},
        {SDL_SCANCODE_PAUSE, HostKey::PAUSE},
        {SDL_SCANCODE_CAPSLOCK, HostKey::CAPS_LOCK},
        {SDL_SCANCODE_NUMLOCKCLEAR, HostKey::NUM_LOCK},
        {SDL_SCANCODE_LSHIFT, HostKey::LEFT_SHIFT},
        {SDL_SCANCODE_RSHIFT, HostKey::RIGHT_SHIFT},
        {SDL_SCANCODE_LCTRL, HostKey::LEFT_CTRL},
        {SDL_SCANCODE_RCTRL, HostKey::RIGHT_CTRL},
        {SDL_SCANCODE_LALT, HostKey::LEFT_ALT},
        {SDL_SCANCODE_RALT, HostKey::RIGHT_ALT},
    };
    for (const Key& k : KEYS) {
        if (k.sc == sc) return k.key;
    }
    return HostKey::NONE;
}

HostKey host_key(const SDL_Keysym& k) {
    HostKey key = keypad_key(k.scancode, (k.mod & KMOD_NUM) != 0);
    if (key == HostKey::NONE) key = key_from_scancode(k.scancode);
    if (key == HostKey::NONE) key = key_from_symbol(k.sym);
    return key;
}

// Feeds typed UTF-8 text to the keyboard as code page 437 characters; a broken sequence and a
// character the code page lacks type nothing.
void type_utf8(const char* text) {
    const std::string_view typed(text);
    for (size_t at = 0; at < typed.size();) {
        const char32_t c = next_utf8(typed, at);
        const uint8_t code = c == UTF8_BROKEN ? 0 : unicode_to_cp437(c);
        if (code) host_text_input(code);
    }
}

// The largest whole scale whose window fits the usable part of the display, at most 2.
int default_scale() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    return usable.w >= 2 * SCREEN_WIDTH && usable.h >= 2 * SCREEN_HEIGHT ? 2 : 1;
}

}  // namespace

SdlFrontEnd::~SdlFrontEnd() {
    speaker_.close();
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool SdlFrontEnd::open(const WindowOptions& options, std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        error = SDL_GetError();
        return false;
    }
    int scale = options.scale > 0 ? options.scale : default_scale();
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Orvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale, flags);
    if (!window_) {
        error = SDL_GetError();
        return false;
    }
    // Without the hint SDL backs even the window's framebuffer with an OpenGL texture.
    if (!options.gpu) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1,
                                   options.gpu ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = SDL_GetError();
        return false;
    }
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!texture_) {
        error = SDL_GetError();
        return false;
    }
    // Whole-number scaling with black bars keeps the pixels square on any window size; SDL
    // then reports the pointer in screen pixels.
    SDL_RenderSetLogicalSize(renderer_, SCREEN_WIDTH, SCREEN_HEIGHT);
    SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    SDL_ShowCursor(SDL_DISABLE);
    // A drag that leaves the window goes on: the pointer is held at the screen's edge and the
    // release still arrives.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
    SDL_StartTextInput();
    frame_.assign(static_cast<size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT, 0);
    start_ticks_ = SDL_GetTicks64();
    present_now();
    return true;
}

uint64_t SdlFrontEnd::now_ms() {
    return SDL_GetTicks64() - start_ticks_;
}

void SdlFrontEnd::handle_event(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            request_quit();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) request_quit();
            // Keys released while another window had the keyboard never reach us.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) host_keys_released();
            force_present_ = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            if (e.key.keysym.scancode == SDL_SCANCODE_F11) {
                if (down && !e.key.repeat) toggle_fullscreen();
                break;
            }
            HostKey key = host_key(e.key.keysym);
            if (key != HostKey::NONE) host_key_event(key, down);
            break;
        }
        case SDL_TEXTINPUT:
            type_utf8(e.text.text);
            break;
        case SDL_MOUSEMOTION:
            host_mouse_position(std::clamp(e.motion.x, 0, SCREEN_WIDTH - 1),
                                std::clamp(e.motion.y, 0, frame_height_ - 1));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                         : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                               : -1;
            if (button < 0) break;
            host_mouse_position(std::clamp(e.button.x, 0, SCREEN_WIDTH - 1),
                                std::clamp(e.button.y, 0, frame_height_ - 1));
            host_mouse_button(button, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        default:
            break;
    }
}

bool SdlFrontEnd::button_event_held() {
    if (!button_unread_) return false;
    if (mouse_state_reads() != button_reads_ ||
        SDL_GetTicks64() - button_ticks_ >= BUTTON_HOLD_MS) {
        button_unread_ = false;
    }
    return button_unread_;
}

bool SdlFrontEnd::handle_pending_events() {
    bool any = false;
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        bool button = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP;
        if (button && button_event_held()) break;
        SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        handle_event(e);
        any = true;
        if (button) {
            button_unread_ = true;
            button_reads_ = mouse_state_reads();
            button_ticks_ = SDL_GetTicks64();
        }
    }
    return any;
}

void SdlFrontEnd::toggle_fullscreen() {
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    force_present_ = true;
}

void SdlFrontEnd::present_now() {
    frame_height_ = compose_frame(frame_.data());
    SDL_Rect area{0, 0, SCREEN_WIDTH, frame_height_};
    SDL_UpdateTexture(texture_, &area, frame_.data(), SCREEN_WIDTH * sizeof(uint32_t));
    SDL_RenderSetLogicalSize(renderer_, SCREEN_WIDTH, frame_height_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, &area, nullptr);
    SDL_RenderPresent(renderer_);
    watch_.mark_shown();
    force_present_ = false;
    last_present_ = SDL_GetTicks64();
    ++frames_shown_;
}

uint64_t SdlFrontEnd::next_duty() {
    uint64_t due = speaker_.close_due();
    if (force_present_ || watch_.changed()) due = std::min(due, last_present_ + FRAME_INTERVAL_MS);
    return due;
}

void SdlFrontEnd::do_duties() {
    present_if_due();
    speaker_.close_if_quiet(SDL_GetTicks64());
}

void SdlFrontEnd::present_if_due() {
    if (SDL_GetTicks64() - last_present_ < FRAME_INTERVAL_MS) return;
    if (force_present_ || watch_.changed()) present_now();
}

bool SdlFrontEnd::wait_for_events(uint64_t until) {
    uint64_t wake = std::min(until, next_duty());
    uint64_t now = SDL_GetTicks64();
    bool any = false;
    if (wake > now) {
        int timeout =
            wake == NEVER ? -1 : static_cast<int>(std::min<uint64_t>(wake - now, INT_MAX));
        if (SDL_WaitEventTimeout(nullptr, timeout)) any = handle_pending_events();
    }
    do_duties();
    return any;
}

void SdlFrontEnd::poll_input() {
    bool any = handle_pending_events();
    do_duties();
    if (any) {
        empty_polls_ = 0;
        return;
    }
    // A program that keeps asking with nothing happening sleeps here until the next event,
    // so an idle loop does not keep a core busy. A key already queued is input the program
    // has yet to read: no sleep then, or it would wait for the next event to read it.
    if (++empty_polls_ <= BUSY_POLLS) return;
    if (keyboard().head != keyboard().tail) return;
    // A held button event stays at the head of the queue; wait without taking it.
    if (button_event_held()) {
        SDL_Delay(1);
        do_duties();
    } else if (wait_for_events(NEVER)) {
        empty_polls_ = 0;
    }
}

// While a program runs on the terminal the platform waits on its output itself: the window
// takes its events and does its duties, but never sleeps past the program's next output.
void SdlFrontEnd::poll_busy() {
    handle_pending_events();
    do_duties();
}

void SdlFrontEnd::poll_quiet() {
    poll_busy();
}

// A release wait with no button held ends at once: it takes the events that came and does
// what is due, but it is no look for input and never sleeps (a redraw that checks for a
// release would otherwise stop there until the next event).
void SdlFrontEnd::poll_release() {
    if (mouse().buttons != 0)
        poll_input();
    else
        poll_busy();
}

void SdlFrontEnd::sleep_ms(uint32_t ms) {
    uint64_t deadline = SDL_GetTicks64() + ms;
    // A program that sleeps between its looks for input is not spinning: its next looks must
    // not wait for an event, or a display it keeps up to date (a running clock) would stop.
    empty_polls_ = 0;
    handle_pending_events();
    do_duties();
    for (uint64_t now = SDL_GetTicks64(); now < deadline; now = SDL_GetTicks64()) {
        if (button_event_held()) {
            SDL_Delay(static_cast<Uint32>(std::min(deadline - now, FRAME_INTERVAL_MS)));
            do_duties();
        } else {
            wait_for_events(deadline);
        }
    }
}

void SdlFrontEnd::wait_frame() {
    handle_pending_events();
    if (!force_present_ && !watch_.changed()) return;
    uint64_t due = last_present_ + FRAME_INTERVAL_MS;
    uint64_t now = SDL_GetTicks64();
    if (now < due) SDL_Delay(static_cast<Uint32>(due - now));
    present_now();
}

// A PC speaker tone: sound on, wait, sound off.
void SdlFrontEnd::beep(int frequency_hz, int duration_ms) {
    speaker_.beep(frequency_hz, duration_ms, SDL_GetTicks64());
    if (duration_ms > 0) sleep_ms(static_cast<uint32_t>(duration_ms));
}

}  // namespace pc
