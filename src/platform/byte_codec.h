// Little-endian numbers and length-prefixed strings in byte buffers. A string
// carries a 16-bit length; one of 65535 bytes or more carries the marker 0xFFFF
// and then a 32-bit length, so no text is ever cut.
//
// Both classes are inline: stored records are encoded and decoded on every
// visit of every walk, a few bytes at a time.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace varno {

inline constexpr std::size_t kLongTextMarker = 0xFFFF;

inline std::size_t storedStringSize(std::string_view text) {
  return text.size() < kLongTextMarker ? 2 + text.size() : 6 + text.size();
}

// Writes into room the caller has made: exactly the bytes the writes add up to.
class ByteWriter {
 public:
  explicit ByteWriter(char* at) : at_(at) {}
  // Room for `size` bytes at the end of `out`.
  static ByteWriter appending(std::string& out, std::size_t size) {
    const std::size_t start = out.size();
    out.resize(start + size);
    return ByteWriter(out.data() + start);
  }

  void u16(std::uint16_t value) {
    at_[0] = static_cast<char>(value & 0xFF);
    at_[1] = static_cast<char>(value >> 8);
    at_ += 2;
  }
  void i16(std::int16_t value) { u16(static_cast<std::uint16_t>(value)); }
  void u32(std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at_[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    at_ += 4;
  }
  void text(std::string_view value) {
    if (value.size() < kLongTextMarker) {
      u16(static_cast<std::uint16_t>(value.size()));
    } else {
      u16(static_cast<std::uint16_t>(kLongTextMarker));
      u32(static_cast<std::uint32_t>(value.size()));
    }
    raw(value);
  }
  // Bytes as they are, without a length.
  void raw(std::string_view value) {
    if (!value.empty()) std::memcpy(at_, value.data(), value.size());
    at_ += value.size();
  }
  char* position() const { return at_; }

 private:
  char* at_;
};

// Little-endian reads from a raw buffer (for foreign binary files).
inline std::uint16_t loadU16(const unsigned char* at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }
inline std::uint32_t loadU32(const unsigned char* at) {
  return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
         (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

// Reading past the end yields zeros and empty strings and clears ok().
class ByteReader {
 public:
  explicit ByteReader(std::string_view in) : in_(in) {}
  std::uint16_t u16() {
    if (!take(2)) return 0;
    const auto value = loadU16(here());
    position_ += 2;
    return value;
  }
  std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
  std::uint32_t u32() {
    if (!take(4)) return 0;
    const auto value = loadU32(here());
    position_ += 4;
    return value;
  }
  std::string text() {
    std::string value;
    text(value);
    return value;
  }
  // The same into an existing string, whose buffer is reused.
  void text(std::string& into) {
    const std::size_t size = textSize();
    if (!take(size)) {
      into.clear();
      return;
    }
    into.assign(in_.data() + position_, size);
    position_ += size;
  }
  // A string in place; false, and nothing taken, when the bytes end first.
  bool view(std::string_view& into) {
    const std::size_t size = textSize();
    if (!take(size)) return false;
    into = in_.substr(position_, size);
    position_ += size;
    return true;
  }
  // Passes over a string without copying it.
  void skipText() {
    const std::size_t size = textSize();
    if (take(size)) position_ += size;
  }
  bool ok() const { return ok_; }
  std::size_t position() const { return position_; }

 private:
  std::size_t textSize() {
    std::size_t size = u16();
    if (size == kLongTextMarker) size = u32();
    return size;
  }
  const unsigned char* here() const { return reinterpret_cast<const unsigned char*>(in_.data() + position_); }
  bool take(std::size_t size) {
    if (!ok_ || in_.size() - position_ < size) {
      ok_ = false;
      return false;
    }
    return true;
  }

  std::string_view in_;
  std::size_t position_ = 0;
  bool ok_ = true;
};

}  // namespace varno
