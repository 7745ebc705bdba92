// Little-endian numbers and length-prefixed strings in byte buffers. A string
// carries a 16-bit length; one of 65535 bytes or more carries the marker 0xFFFF
// and then a 32-bit length, so no text is ever cut.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace varno {

std::size_t storedStringSize(std::string_view text);

class ByteWriter {
 public:
  explicit ByteWriter(std::string& out) : out_(out) {}
  void u16(std::uint16_t value);
  void i16(std::int16_t value) { u16(static_cast<std::uint16_t>(value)); }
  void u32(std::uint32_t value);
  void text(std::string_view value);

 private:
  std::string& out_;
};

// Reading past the end yields zeros and empty strings and clears ok().
class ByteReader {
 public:
  explicit ByteReader(std::string_view in) : in_(in) {}
  std::uint16_t u16();
  std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
  std::uint32_t u32();
  std::string text();
  // The same into an existing string, whose buffer is reused.
  void text(std::string& into);
  bool ok() const { return ok_; }

 private:
  bool take(std::size_t size);

  std::string_view in_;
  std::size_t position_ = 0;
  bool ok_ = true;
};

// Little-endian reads from a raw buffer (for foreign binary files).
std::uint16_t loadU16(const unsigned char* at);
std::uint32_t loadU32(const unsigned char* at);

}  // namespace varno
