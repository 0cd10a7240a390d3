/*
 * Edits one line of UTF-8 text and mirrors it into a TextLabel. A tap gives or takes focus; while
 * focused, Update applies the frame's edits through Clean, and Show then rebuilds the label with
 * placeholder, shortening and caret. Lengths are in characters, not bytes, and the byte helpers
 * rely on text having passed through Clean.
 */
#include "platform/text_field.h"

#include <cmath>

#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/scene_object.h"
#include "platform/text_label.h"
#include "platform/type_registry.h"

namespace zh {

namespace {

// Bytes of the UTF-8 character at s[i], or 0 when what stands there is not one (a stray
// continuation byte, a cut-off or overlong sequence, a surrogate, past U+10FFFF).
size_t CharAt(std::string_view s, size_t i, char32_t& cp) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char c = b(0);
  size_t n;
  if (c < 0x80) {
    cp = c;
    // Lead bytes C0 and C1 could only start overlong forms, so the range begins at C2.
    return 1;
  } else if (c >= 0xC2 && c <= 0xDF) {
    n = 2, cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3, cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4, cp = c & 0x07;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((b(k) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: D0 96 gives 0x10, then 0x10 << 6 | 0x16 = 0x416, the
    // letter Ж.
    cp = (cp << 6) | (b(k) & 0x3F);
  }
  if ((n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  return n;
}

bool IsControl(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
}

// Start of the last character of a valid UTF-8 text.
size_t LastCharStart(const std::string& s) {
  // For "aЖ", bytes 61 D0 96, i stops at 2 after the continuation byte and the result is 1. Empty
  // text gives 0.
  size_t i = s.size();
  while (i > 0 && (static_cast<unsigned char>(s[i - 1]) & 0xC0) == 0x80) --i;
  return i > 0 ? i - 1 : 0;
}

}  // namespace

std::string TextField::Clean(std::string_view utf8, size_t room) {
  std::string out;
  for (size_t i = 0; i < utf8.size() && room > 0;) {
    char32_t cp = 0;
    size_t n = CharAt(utf8, i, cp);
    if (n == 0) {
      // Skipping a single byte lets decoding pick up again at the next valid character.
      ++i;
      continue;
    }
    // Dropped controls, line breaks included, use up no room.
    if (!IsControl(cp)) {
      out.append(utf8.substr(i, n));
      --room;
    }
    i += n;
  }
  return out;
}

size_t TextField::Length(std::string_view utf8) {
  size_t count = 0;
  for (char ch : utf8)
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++count;
  return count;
}

TextLabel* TextField::Label() const {
  if (TextLabel* l = label.get()) return l;
  return object().GetComponent<TextLabel>();
}

void TextField::OnEnable() {
  // Text set from outside (scene data, a script) is held to the same rules as typed text.
  text = Clean(text, static_cast<size_t>(std::max(0, maxLength)));
  // Taken only once: Show dims the label for the placeholder, and a later enable would otherwise
  // record that dimmed colour as the normal one.
  if (TextLabel* l = Label(); l && !haveColor_) {
    color_ = l->color;
    haveColor_ = true;
  }
  tapId_ = engine().gestures().Add(
      GestureKind::TAP, [this](const GestureEvent& e) { OnTap(e); }, Handle());
  Show();
}

void TextField::OnDisable() {
  // The handler captures this, so it must not outlive the enabled state.
  if (tapId_) engine().gestures().Remove(tapId_);
  tapId_ = 0;
  Blur();
}

void TextField::OnTap(const GestureEvent& e) {
  SceneObject* picked = e.Picked();
  TextLabel* l = Label();
  if (picked && (picked == &object() || (l && picked == &l->object())))
    Focus();
  else
    Blur();
}

void TextField::Focus() {
  // The guard keeps StartTextInput and StopTextInput paired, however often a tap or script repeats
  // the call.
  if (focused_) return;
  focused_ = true;
  engine().backend().StartTextInput();
  Show();
}

void TextField::Blur() {
  if (!focused_) return;
  focused_ = false;
  engine().backend().StopTextInput();
  if (IsLive()) Show();
}

void TextField::Update() {
  if (focused_) {
    const size_t limit = static_cast<size_t>(std::max(0, maxLength));
    for (const Input::Edit& edit : engine().input().edits) {
      if (edit.backspace) {
        if (!text.empty()) text.erase(LastCharStart(text));
        continue;
      }
      const size_t have = Length(text);
      // The test before it keeps limit - have from wrapping when text set from outside is already
      // too long.
      if (have < limit) text += Clean(edit.text, limit - have);
    }
  }
  // Runs without edits too, since the caret blinks with time and scripts may change text.
  Show();
}

void TextField::Show() {
  TextLabel* l = Label();
  if (!l) return;
  if (text.empty() && !focused_ && !placeholder.empty()) {
    l->text = placeholder;
    if (haveColor_) l->color = color_.WithAlpha(color_.a * 0.5);
    return;
  }
  if (haveColor_) l->color = color_;
  std::string shown = text;
  const size_t len = Length(text);
  const size_t keep = static_cast<size_t>(std::max(1, shownLength));
  if (len > keep) {
    size_t start = 0;
    // One place goes to the ellipsis: with 12 characters and shownLength 10, 3 are skipped and 9
    // remain. The caret comes on top of that.
    for (size_t skip = len - keep + 1; skip > 0 && start < text.size(); --skip) {
      ++start;
      while (start < text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) ++start;
    }
    shown = "…" + text.substr(start);
  }
  // The caret shows during the first half of each 2 * kBlink period.
  const bool caretOn = focused_ && std::fmod(engine().clock().realTime, 2 * kBlink) < kBlink;
  l->text = shown + (caretOn ? "|" : "");
}

void TextField::Describe(TypeBuilder<TextField>& t) {
  t.Field("label", &TextField::label)
      .Field("text", &TextField::text)
      .Field("maxLength", &TextField::maxLength)
      .Field("shownLength", &TextField::shownLength)
      .Field("placeholder", &TextField::placeholder)
      .Method("Focus", &TextField::Focus)
      .Method("Blur", &TextField::Blur);
}

}  // namespace zh
