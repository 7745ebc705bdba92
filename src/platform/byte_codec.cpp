/*
 * Encodes little-endian 16- and 32-bit numbers and length-prefixed strings into byte buffers, and
 * reads them back with bounds checks.
 */
#include "platform/byte_codec.h"

namespace varno {

namespace {
constexpr std::size_t kLongTextMarker = 0xFFFF;
}

std::size_t storedStringSize(std::string_view text) {
  // A short text costs 2 length bytes, and a long one costs 2 for the marker plus 4. Ten bytes
  // take 12 and 70000 take 70006; a text of exactly 65535 bytes already takes the long form.
  return text.size() < kLongTextMarker ? 2 + text.size() : 6 + text.size();
}

// The bytes 0x34, 0x12 give 0x1234.
std::uint16_t loadU16(const unsigned char* at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }

std::uint32_t loadU32(const unsigned char* at) {
  return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
         (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

void ByteWriter::u16(std::uint16_t value) {
  const char bytes[2] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
  out_.append(bytes, 2);
}

void ByteWriter::u32(std::uint32_t value) {
  const char bytes[4] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
                         static_cast<char>((value >> 16) & 0xFF), static_cast<char>(value >> 24)};
  out_.append(bytes, 4);
}

void ByteWriter::text(std::string_view value) {
  if (value.size() < kLongTextMarker) {
    u16(static_cast<std::uint16_t>(value.size()));
  } else {
    // The marker on its own tells the reader that a 32-bit length follows.
    u16(static_cast<std::uint16_t>(kLongTextMarker));
    u32(static_cast<std::uint32_t>(value.size()));
  }
  out_.append(value);
}

bool ByteReader::take(std::size_t size) {
  // position_ only moves after a successful take, so it never passes in_.size() and the
  // subtraction cannot wrap. A failure sticks, so every later read fails as well.
  if (!ok_ || in_.size() - position_ < size) {
    ok_ = false;
    return false;
  }
  return true;
}

std::uint16_t ByteReader::u16() {
  if (!take(2)) return 0;
  const auto value = loadU16(reinterpret_cast<const unsigned char*>(in_.data() + position_));
  position_ += 2;
  return value;
}

std::uint32_t ByteReader::u32() {
  if (!take(4)) return 0;
  const auto value = loadU32(reinterpret_cast<const unsigned char*>(in_.data() + position_));
  position_ += 4;
  return value;
}

std::string ByteReader::text() {
  std::string value;
  text(value);
  return value;
}

void ByteReader::text(std::string& into) {
  std::size_t size = u16();
  // After a short read the size is 0 and ok_ is cleared, so take fails and the string comes back
  // empty.
  if (size == kLongTextMarker) size = u32();
  if (!take(size)) {
    into.clear();
    return;
  }
  into.assign(in_.substr(position_, size));
  position_ += size;
}

}  // namespace varno
