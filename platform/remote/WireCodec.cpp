/*
 * Turns calls, replies and single values into msgpack bytes and back. Encoding packs straight into
 * a FrameBuffer that keeps room for a length prefix, which WithHeader fills in once the body's
 * size is known. Every value is a msgpack array that starts with its Variant type tag and is
 * followed by its data. Decoding runs in two passes: a Census walk counts items, nesting and
 * announced arguments without building anything, then msgpack::unpack builds the object tree and
 * Decoder rebuilds Variants, checking each shape. Calls and stored values use FLimits, replies
 * FReplyLimits.
 */
#include "WireCodec.h"

#include <msgpack.hpp>
#include <msgpack/v2/null_visitor.hpp>
#include <msgpack/v2/parse.hpp>

#include <limits>

#include "CodePage.h"

namespace {

// Packs straight into the bytes that go out: a frame begins with room for its length, filled in
// once the body is whole, so that nothing is copied after packing.
class FrameBuffer {
 public:
  // The prefix bytes are written first, so packing appends after them and WithHeader can later
  // overwrite them in place.
  explicit FrameBuffer(size_t prefix) : FPrefix(prefix) {
    FBytes.reserve(1024);
    FBytes.assign(prefix, '\0');
  }
  // msgpack::packer calls write on its buffer, so every packed byte ends up here.
  void write(const char* data, size_t size) { FBytes.append(data, size); }
  size_t BodySize() const { return FBytes.size() - FPrefix; }
  // Moves the bytes out and leaves the buffer empty, so it is called once, after packing.
  std::string Take() { return std::move(FBytes); }

 private:
  std::string FBytes;
  size_t FPrefix;
};

using Packer = msgpack::packer<FrameBuffer>;

// Every array goes out under this one tag, whatever its elements hold; each element carries its
// own tag. The decoder's switch matches exactly this value.
constexpr uint32_t ArrayTag = varArray | varVariant;

// The bytes go out unchanged, with no UTF-8 check here; only ReadBackCheck::Text checks them, and
// only when EncodeValue packs.
void PackText(Packer& pk, std::string_view text) {
  pk.pack_str(static_cast<uint32_t>(text.size()));
  pk.pack_str_body(text.data(), static_cast<uint32_t>(text.size()));
}

// The checks the decoder makes of each value, made while a value that must read back is packed,
// so that it need not be decoded again to be known good. Objects are counted as the decoder's
// first pass counts them: every msgpack item, arrays included.
class ReadBackCheck {
 public:
  explicit ReadBackCheck(const WireLimits& limits) : FLimits(limits) {}

  // Counts one per PackValue call, as Decoder::Value counts one per value it reads, against the
  // same MaxValues.
  void Value() {
    if (++FValues > FLimits.MaxValues) throw EWireError("Too many values in one message");
  }
  void Objects(size_t count) {
    FObjects += count;
    if (FObjects > FLimits.MaxObjects) throw EWireError("Too many values in one message");
  }
  // Lengths are taken in 64 bits. Example: bounds 0..9 and 1..3 give lengths 10 and 3, so count is
  // 30 and the value adds 4 + 6 = 10 objects. Bounds 5..2 give -2, which wraps to a huge size_t
  // and is refused, just as the decoder refuses a negative length.
  void Array(const Variant& v) {
    if (v.DimCount() != 1 && v.DimCount() != 2) throw EWireError("Arrays have one or two dimensions");
    size_t count = 1;
    for (int d = 1; d <= v.DimCount(); ++d) {
      size_t length = static_cast<size_t>(int64_t{v.HighBound(d)} - v.LowBound(d) + 1);
      if (length > FLimits.MaxArray) throw EWireError("Array bounds out of range");
      count *= length;
      if (count > FLimits.MaxArray) throw EWireError("Array too large");
    }
    // The value, its tag, its bounds, a pair of two numbers per dimension and its item list.
    Objects(4 + 3 * static_cast<size_t>(v.DimCount()));
  }
  // The same two tests AsText makes on reading, plus the length bound that unpack_limit applies to
  // strings.
  void Text(std::string_view text) const {
    if (text.size() > FLimits.MaxString) throw EWireError("String too long");
    if (!IsUtf8(text)) throw EWireError("Text is not valid UTF-8");
  }
  // The code page range matches the decoder's AsIntegerIn(..., 0, 65535).
  void Bytes(const AnsiText& ansi) const {
    if (ansi.Bytes.size() > FLimits.MaxString) throw EWireError("String too long");
    if (ansi.CodePage < 0 || ansi.CodePage > 65535) throw EWireError("Integer out of range");
  }

 private:
  // Held by reference, so the limits must outlive the check; EncodeValue passes the codec's own
  // FLimits.
  const WireLimits& FLimits;
  size_t FValues = 0;
  size_t FObjects = 0;
};

// Empty and null take one item, numbers, dates, Booleans and wide text take two, ansi text takes
// three (bytes and code page), and arrays take three (tag, bounds, items). `depth` counts array
// nesting, and only arrays test it. `check` is null for calls and replies and is set only by
// EncodeValue.
void PackValue(Packer& pk, const Variant& value, size_t depth, const WireLimits& limits, ReadBackCheck* check) {
  const Variant& v = value.Deref();
  if (check) check->Value();
  if (v.IsArray()) {
    // The depth test sits where ArrayValue makes it on reading, so a scalar inside the deepest
    // allowed array still passes.
    if (depth >= limits.MaxDepth) throw EWireError("Value nested too deeply to send");
    if (check) check->Array(v);
    int dims = v.DimCount();
    pk.pack_array(3);
    pk.pack_uint32(ArrayTag);
    pk.pack_array(dims);
    size_t count = 1;
    for (int d = 1; d <= dims; ++d) {
      pk.pack_array(2);
      pk.pack_int32(v.LowBound(d));
      pk.pack_int32(v.HighBound(d));
      count *= static_cast<size_t>(int64_t{v.HighBound(d)} - v.LowBound(d) + 1);
    }
    // The items are flattened into one list, and the decoder expects exactly `count` of them.
    pk.pack_array(static_cast<uint32_t>(count));
    // Indexes run in 64 bits, so that a bound at the end of the 32-bit range ends the loop.
    if (dims == 1) {
      for (int64_t i = v.LowBound(1); i <= v.HighBound(1); ++i)
        PackValue(pk, v.At(static_cast<int>(i)), depth + 1, limits, check);
      return;
    }
    // The first dimension runs fastest. For bounds 0..1 by 0..2 the order is (0,0), (1,0), (0,1),
    // (1,1), (0,2), (1,2), which ArrayValue reads back in the same order.
    for (int64_t j = v.LowBound(2); j <= v.HighBound(2); ++j)
      for (int64_t i = v.LowBound(1); i <= v.HighBound(1); ++i)
        PackValue(pk, v.At(static_cast<int>(i), static_cast<int>(j)), depth + 1, limits, check);
    return;
  }
  // Smallint, Integer and Int64 all go out as int64 but keep their own tag, so the decoder narrows
  // each back with a range check.
  uint16_t type = v.VType();
  switch (type) {
    case varEmpty:
    case varNull:
      if (check) check->Objects(2);
      pk.pack_array(1);
      pk.pack_uint16(type);
      return;
    case varSmallint:
    case varInteger:
    case varInt64:
      if (check) check->Objects(3);
      pk.pack_array(2);
      pk.pack_uint16(type);
      pk.pack_int64(v.ToInt64());
      return;
    case varDouble:
      if (check) check->Objects(3);
      pk.pack_array(2);
      pk.pack_uint16(type);
      pk.pack_double(v.ToDouble());
      return;
    case varDate:
      if (check) check->Objects(3);
      pk.pack_array(2);
      pk.pack_uint16(type);
      pk.pack_double(v.ToDate());
      return;
    case varOleStr: {
      const std::string& text = v.AsText();
      if (check) {
        check->Text(text);
        check->Objects(3);
      }
      pk.pack_array(2);
      pk.pack_uint16(type);
      PackText(pk, text);
      return;
    }
    case varBoolean:
      if (check) check->Objects(3);
      pk.pack_array(2);
      pk.pack_uint16(type);
      v.ToBool() ? pk.pack_true() : pk.pack_false();
      return;
    case varString: {
      const AnsiText& ansi = v.AsAnsi();
      if (check) {
        check->Bytes(ansi);
        check->Objects(4);
      }
      pk.pack_array(3);
      pk.pack_uint16(type);
      pk.pack_bin(static_cast<uint32_t>(ansi.Bytes.size()));
      pk.pack_bin_body(ansi.Bytes.data(), static_cast<uint32_t>(ansi.Bytes.size()));
      pk.pack_int32(ansi.CodePage);
      return;
    }
    // A type with no case here fails while packing, before any frame exists to send.
    default:
      throw EWireError("A value of type " + v.TypeName() + " cannot be sent");
  }
}

// Fills in the length prefix of a packed frame and hands it over.
std::string WithHeader(FrameBuffer& frame, size_t maxFrame) {
  // Only the body is compared with MaxFrame, not the prefix, matching AnnouncedLength, which
  // compares the announced body length.
  if (frame.BodySize() > maxFrame) throw EWireError("Frame of " + std::to_string(frame.BodySize()) + " bytes exceeds the limit");
  uint32_t length = static_cast<uint32_t>(frame.BodySize());
  std::string bytes = frame.Take();
  // The most significant byte comes first. Example: a 300-byte body (0x12C) gives the prefix 00 00
  // 01 2C.
  for (size_t i = 0; i < WireCodec::HeaderSize; ++i) bytes[i] = static_cast<char>((length >> (24 - 8 * i)) & 0xFF);
  return bytes;
}

// msgpack marks every non-negative number POSITIVE_INTEGER, so values above INT64_MAX are refused
// here rather than wrapped to negatives.
int64_t AsInteger(const msgpack::object& o) {
  if (o.type == msgpack::type::NEGATIVE_INTEGER) return o.via.i64;
  if (o.type == msgpack::type::POSITIVE_INTEGER && o.via.u64 <= static_cast<uint64_t>(INT64_MAX))
    return static_cast<int64_t>(o.via.u64);
  throw EWireError("Integer expected");
}

// Both bounds are inclusive.
int64_t AsIntegerIn(const msgpack::object& o, int64_t low, int64_t high) {
  int64_t value = AsInteger(o);
  if (value < low || value > high) throw EWireError("Integer out of range");
  return value;
}

// msgpack writes a whole-numbered double as an integer; the value's tag keeps it a double.
double AsFloat(const msgpack::object& o) {
  if (o.type == msgpack::type::FLOAT64 || o.type == msgpack::type::FLOAT32) return o.via.f64;
  if (o.type == msgpack::type::POSITIVE_INTEGER) return static_cast<double>(o.via.u64);
  if (o.type == msgpack::type::NEGATIVE_INTEGER) return static_cast<double>(o.via.i64);
  throw EWireError("Number expected");
}

std::string AsText(const msgpack::object& o) {
  if (o.type != msgpack::type::STR) throw EWireError("Text expected");
  std::string text(o.via.str.ptr, o.via.str.size);
  if (!IsUtf8(text)) throw EWireError("Text is not valid UTF-8");
  return text;
}

// The returned array lives in the object_handle's zone and is valid only while that handle is.
const msgpack::object_array& AsArray(const msgpack::object& o) {
  if (o.type != msgpack::type::ARRAY) throw EWireError("Array expected");
  return o.via.array;
}

void ExpectSize(const msgpack::object_array& a, uint32_t size) {
  if (a.size != size) throw EWireError("Value has the wrong number of parts");
}

// The first pass over a message: walks the bytes without building anything and stops at the
// first count beyond the limits, so that a frame of a million tiny arrays, or of too many
// arguments, is refused before it is unpacked.
class Census : public msgpack::null_visitor {
 public:
  // maxDepth counts msgpack levels, not value levels.
  Census(const WireLimits& limits, size_t maxDepth) : FLimits(limits), FMaxDepth(maxDepth) {}

  const std::string& Fault() const { return FFault; }

  bool visit_nil() { return Count(); }
  bool visit_boolean(bool) { return Count(); }
  bool visit_positive_integer(uint64_t) { return Count(); }
  bool visit_negative_integer(int64_t) { return Count(); }
  bool visit_float32(float) { return Count(); }
  bool visit_float64(double) { return Count(); }
  // Only keys of the top map are remembered, so start_array can tell whether it opens the value of
  // "args" or "byref".
  bool visit_str(const char* text, uint32_t size) {
    if (FInTopKey) FTopKey.assign(text, size);
    return Count();
  }
  bool visit_bin(const char*, uint32_t) { return Count(); }
  // No value tag maps to an extension, so one anywhere ends the walk.
  bool visit_ext(const char*, uint32_t) { return Refuse("Extension values are not part of the format"); }
  bool start_array(uint32_t count) {
    // FDepth is 1 inside the top map. An args list announcing more than MaxArguments is refused
    // before any element is walked.
    if (FDepth == 1 && FInTopValue && (FTopKey == "args" || FTopKey == "byref") && count > FLimits.MaxArguments)
      return Refuse("Too many arguments announced");
    if (count > FLimits.MaxArray) return Refuse("Array too large");
    return Enter(count);
  }
  bool end_array() { return Leave(); }
  bool start_map(uint32_t count) {
    // A call's envelope has at most six keys; unpack_limit sets the same bound of 8 for the second
    // pass.
    if (count > 8) return Refuse("Message map too large");
    return Enter(count);
  }
  bool end_map() { return Leave(); }
  bool start_map_key() {
    // Enter has already raised FDepth for the top map, so its keys are seen at depth 1.
    FInTopKey = FDepth == 1;
    if (FInTopKey) FTopKey.clear();
    return true;
  }
  bool end_map_key() {
    FInTopKey = false;
    return true;
  }
  bool start_map_value() {
    FInTopValue = FDepth == 1;
    return true;
  }
  bool end_map_value() {
    if (FDepth == 1) FInTopValue = false;
    return true;
  }

 private:
  // Each item counts once when visited. A container counts once at Enter, and its elements count
  // as they are walked.
  bool Count() {
    if (++FObjects > FLimits.MaxObjects) return Refuse("Too many values in one message");
    return true;
  }
  // Example: with MaxObjects 1000 and 10 items seen, an array announcing 995 elements is refused
  // at once, since 1005 > 1000.
  bool Enter(uint32_t count) {
    // Announced elements count now: the parser keeps nothing per element, but a refusal here
    // saves walking them.
    if (FObjects + count > FLimits.MaxObjects) return Refuse("Too many values in one message");
    if (++FDepth > FMaxDepth) return Refuse("Message nested too deeply");
    return Count();
  }
  bool Leave() {
    --FDepth;
    return true;
  }
  // Returning false stops msgpack's parse, and CountObjects then reports the stored fault.
  bool Refuse(const char* fault) {
    FFault = fault;
    return false;
  }

  const WireLimits& FLimits;
  size_t FMaxDepth;
  size_t FObjects = 0;
  size_t FDepth = 0;
  bool FInTopKey = false;
  bool FInTopValue = false;
  std::string FTopKey;
  std::string FFault;
};

class Decoder {
 public:
  explicit Decoder(const WireLimits& limits) : FLimits(limits) {}

  // The order matters: the byte size first, then the cheap census, and only then unpack, which
  // allocates the tree.
  msgpack::object_handle Unpack(std::string_view body) const {
    if (body.size() > FLimits.MaxFrame) throw EWireError("Frame exceeds the size limit");
    CountObjects(body);
    // A value level uses two msgpack levels (the value and its item list); the envelope adds three.
    msgpack::unpack_limit limit(FLimits.MaxArray, 8, FLimits.MaxString, FLimits.MaxString, 0,
                                2 * FLimits.MaxDepth + 5);
    try {
      size_t offset = 0;
      msgpack::object_handle handle = msgpack::unpack(body.data(), body.size(), offset, nullptr, nullptr, limit);
      // A body holds exactly one message, so extra bytes are refused.
      if (offset != body.size()) throw EWireError("Trailing bytes after the message");
      return handle;
    } catch (const EWireError&) {
      // An EWireError passes through as it is, so its message is not wrapped a second time.
      throw;
    } catch (const std::exception& e) {
      throw EWireError(std::string("Malformed message: ") + e.what());
    }
  }

  void CountObjects(std::string_view body) const {
    Census census(FLimits, 2 * FLimits.MaxDepth + 5);
    size_t offset = 0;
    bool whole = false;
    try {
      whole = msgpack::v2::parse(body.data(), body.size(), offset, census);
    } catch (const std::exception& e) {
      throw EWireError(std::string("Malformed message: ") + e.what());
    }
    // The fault is tested before `whole`, since a refusal stops the parse early and leaves it
    // incomplete.
    if (!census.Fault().empty()) throw EWireError(census.Fault());
    if (!whole) throw EWireError("Malformed message");
  }

  // FValues lives as long as the Decoder, so every argument, result and changed value of one
  // message shares the MaxValues count.
  Variant Value(const msgpack::object& o, size_t depth) {
    if (++FValues > FLimits.MaxValues) throw EWireError("Too many values in one message");
    const msgpack::object_array& a = AsArray(o);
    if (a.size == 0) throw EWireError("Value without a type");
    // Any integer is read as a tag; those without a case are refused by the default branch.
    int64_t tag = AsInteger(a.ptr[0]);
    switch (tag) {
      case varEmpty:
        ExpectSize(a, 1);
        return Variant();
      case varNull:
        ExpectSize(a, 1);
        return Variant::Null();
      case varSmallint:
        ExpectSize(a, 2);
        return Variant(static_cast<int16_t>(AsIntegerIn(a.ptr[1], INT16_MIN, INT16_MAX)));
      case varInteger:
        ExpectSize(a, 2);
        return Variant(static_cast<int32_t>(AsIntegerIn(a.ptr[1], INT32_MIN, INT32_MAX)));
      case varInt64:
        ExpectSize(a, 2);
        return Variant(AsInteger(a.ptr[1]));
      case varDouble:
        ExpectSize(a, 2);
        return Variant(AsFloat(a.ptr[1]));
      case varDate:
        ExpectSize(a, 2);
        return Variant::Date(AsFloat(a.ptr[1]));
      case varOleStr:
        ExpectSize(a, 2);
        return Variant(AsText(a.ptr[1]));
      case varBoolean:
        ExpectSize(a, 2);
        if (a.ptr[1].type != msgpack::type::BOOLEAN) throw EWireError("Boolean expected");
        return Variant(a.ptr[1].via.boolean);
      case varString: {
        ExpectSize(a, 3);
        if (a.ptr[1].type != msgpack::type::BIN) throw EWireError("Bytes expected");
        int codePage = static_cast<int>(AsIntegerIn(a.ptr[2], 0, 65535));
        return Variant::Ansi(std::string(a.ptr[1].via.bin.ptr, a.ptr[1].via.bin.size), codePage);
      }
      case ArrayTag:
        ExpectSize(a, 3);
        return ArrayValue(a.ptr[1], a.ptr[2], depth);
      default:
        throw EWireError("Unknown value type " + std::to_string(tag));
    }
  }

 private:
  // Example: bounds [[1,3],[0,1]] give lengths 3 and 2, so 6 items are required. A high bound one
  // below the low gives an empty dimension; anything lower is refused.
  Variant ArrayValue(const msgpack::object& boundsObject, const msgpack::object& itemsObject, size_t depth) {
    if (depth >= FLimits.MaxDepth) throw EWireError("Value nested too deeply");
    const msgpack::object_array& bounds = AsArray(boundsObject);
    if (bounds.size != 1 && bounds.size != 2) throw EWireError("Arrays have one or two dimensions");
    std::vector<ArrayBound> dims;
    int64_t count = 1;
    for (uint32_t d = 0; d < bounds.size; ++d) {
      const msgpack::object_array& pair = AsArray(bounds.ptr[d]);
      ExpectSize(pair, 2);
      int64_t low = AsIntegerIn(pair.ptr[0], INT32_MIN, INT32_MAX);
      int64_t high = AsIntegerIn(pair.ptr[1], INT32_MIN, INT32_MAX);
      int64_t length = high - low + 1;
      if (length < 0 || length > static_cast<int64_t>(FLimits.MaxArray)) throw EWireError("Array bounds out of range");
      count *= length;
      if (count > static_cast<int64_t>(FLimits.MaxArray)) throw EWireError("Array too large");
      dims.push_back({static_cast<int>(low), static_cast<int>(high)});
    }
    const msgpack::object_array& items = AsArray(itemsObject);
    if (static_cast<int64_t>(items.size) != count) throw EWireError("Array items do not match its bounds");
    if (dims.size() == 1) {
      Variant result = Variant::Array(dims[0].Low, dims[0].High);
      // Item k goes to index Low + k, so the first item lands on the low bound.
      for (uint32_t k = 0; k < items.size; ++k) result.At(dims[0].Low + static_cast<int>(k)) = Value(items.ptr[k], depth + 1);
      return result;
    }
    Variant result = Variant::Array2(dims[0].Low, dims[0].High, dims[1].Low, dims[1].High);
    uint32_t k = 0;
    // k walks the list in the encoder's order, with the first dimension fastest.
    for (int64_t j = dims[1].Low; j <= dims[1].High; ++j)
      for (int64_t i = dims[0].Low; i <= dims[0].High; ++i)
        result.At(static_cast<int>(i), static_cast<int>(j)) = Value(items.ptr[k++], depth + 1);
    return result;
  }

  const WireLimits& FLimits;
  size_t FValues = 0;
};

struct MapEntry {
  std::string_view Key;
  const msgpack::object* Value;
};

// The linear duplicate search stays cheap because a map holds at most 8 entries. The keys are
// views into the handle's zone.
std::vector<MapEntry> Entries(const msgpack::object& o) {
  if (o.type != msgpack::type::MAP) throw EWireError("Message is not a map");
  std::vector<MapEntry> entries;
  for (uint32_t i = 0; i < o.via.map.size; ++i) {
    const msgpack::object_kv& kv = o.via.map.ptr[i];
    if (kv.key.type != msgpack::type::STR) throw EWireError("Message key is not text");
    std::string_view key(kv.key.via.str.ptr, kv.key.via.str.size);
    for (const MapEntry& earlier : entries)
      if (earlier.Key == key) throw EWireError("Message repeats the field " + std::string(key));
    entries.push_back({key, &kv.val});
  }
  return entries;
}

}  // namespace

WireCodec::WireCodec(WireLimits limits, WireLimits replyLimits) : FLimits(limits), FReplyLimits(replyLimits) {}

namespace {

// Reads the four prefix bytes most significant first, the reverse of WithHeader.
size_t AnnouncedLength(const unsigned char* header, size_t maxFrame) {
  uint32_t length = (uint32_t(header[0]) << 24) | (uint32_t(header[1]) << 16) | (uint32_t(header[2]) << 8) | header[3];
  if (length > maxFrame) throw EWireError("Frame of " + std::to_string(length) + " bytes exceeds the limit");
  return length;
}

}  // namespace

// BodyLength bounds incoming calls with the call limits; ReplyLength bounds replies with the reply
// limits.
size_t WireCodec::BodyLength(const unsigned char* header) const { return AnnouncedLength(header, FLimits.MaxFrame); }

size_t WireCodec::ReplyLength(const unsigned char* header) const {
  return AnnouncedLength(header, FReplyLimits.MaxFrame);
}

// A non-empty `session` wins, else the call's own session is used; with neither, no session key is
// sent and the map has five entries. Argument values are packed without a ReadBackCheck, so only
// the receiving decoder tests their text and counts.
std::string WireCodec::EncodeCall(const WireCall& call, std::string_view session) const {
  if (session.empty()) session = call.Session;
  if (call.Args.size() > FLimits.MaxArguments) throw EWireError("Too many arguments");
  FrameBuffer buffer(HeaderSize);
  Packer pk(buffer);
  pk.pack_map(session.empty() ? 5 : 6);
  PackText(pk, "object");
  PackText(pk, call.Object);
  PackText(pk, "method");
  PackText(pk, call.Method);
  PackText(pk, "kind");
  pk.pack_int32(static_cast<int>(call.Kind));
  PackText(pk, "args");
  pk.pack_array(static_cast<uint32_t>(call.Args.size()));
  for (const Variant& arg : call.Args) PackValue(pk, arg, 0, FLimits, nullptr);
  PackText(pk, "byref");
  pk.pack_array(static_cast<uint32_t>(call.Args.size()));
  // One flag goes out per argument; any ByRef entry past its end is sent as false.
  for (size_t i = 0; i < call.Args.size(); ++i) (i < call.ByRef.size() && call.ByRef[i]) ? pk.pack_true() : pk.pack_false();
  if (!session.empty()) {
    PackText(pk, "session");
    PackText(pk, session);
  }
  return WithHeader(buffer, FLimits.MaxFrame);
}

// A failed reply carries only the error text, with no result or changed values.
std::string WireCodec::EncodeReply(const WireReply& reply) const {
  FrameBuffer buffer(HeaderSize);
  Packer pk(buffer);
  if (reply.Failed) {
    pk.pack_map(1);
    PackText(pk, "error");
    PackText(pk, reply.Error);
    return WithHeader(buffer, FReplyLimits.MaxFrame);
  }
  pk.pack_map(2);
  PackText(pk, "result");
  PackValue(pk, reply.Result, 0, FReplyLimits, nullptr);
  PackText(pk, "byref");
  pk.pack_array(static_cast<uint32_t>(reply.Changed.size()));
  for (const auto& [index, value] : reply.Changed) {
    pk.pack_array(2);
    // Argument indexes are read back only within 0..MaxArguments-1.
    pk.pack_uint64(index);
    PackValue(pk, value, 0, FReplyLimits, nullptr);
  }
  return WithHeader(buffer, FReplyLimits.MaxFrame);
}

// Fields may come in any order. Object, method and args are required. Kind is optional, defaults
// to what WireCall holds and must lie in 0..2. Session and byref are optional, and any other key
// is refused.
WireCall WireCodec::DecodeCall(std::string_view body) const {
  Decoder decoder(FLimits);
  msgpack::object_handle handle = decoder.Unpack(body);
  WireCall call;
  bool hasObject = false, hasMethod = false, hasArgs = false;
  std::vector<bool> byRef;
  for (const MapEntry& entry : Entries(handle.get())) {
    if (entry.Key == "object") {
      call.Object = AsText(*entry.Value);
      hasObject = true;
    } else if (entry.Key == "method") {
      call.Method = AsText(*entry.Value);
      hasMethod = true;
    } else if (entry.Key == "kind") {
      call.Kind = static_cast<InvokeKind>(AsIntegerIn(*entry.Value, 0, 2));
    } else if (entry.Key == "args") {
      const msgpack::object_array& args = AsArray(*entry.Value);
      if (args.size > FLimits.MaxArguments) throw EWireError("Too many arguments");
      for (uint32_t i = 0; i < args.size; ++i) call.Args.push_back(decoder.Value(args.ptr[i], 0));
      hasArgs = true;
    } else if (entry.Key == "byref") {
      const msgpack::object_array& flags = AsArray(*entry.Value);
      for (uint32_t i = 0; i < flags.size; ++i) {
        if (flags.ptr[i].type != msgpack::type::BOOLEAN) throw EWireError("By-reference flag is not a Boolean");
        byRef.push_back(flags.ptr[i].via.boolean);
      }
    } else if (entry.Key == "session") {
      call.Session = AsText(*entry.Value);
    } else {
      throw EWireError("Unknown call field " + std::string(entry.Key));
    }
  }
  if (!hasObject || !hasMethod || !hasArgs) throw EWireError("Call lacks its object, method or arguments");
  // An absent or empty byref list stands for all false, so a non-empty list must have one flag per
  // argument.
  if (!byRef.empty() && byRef.size() != call.Args.size()) throw EWireError("By-reference flags do not match the arguments");
  byRef.resize(call.Args.size(), false);
  call.ByRef = std::move(byRef);
  return call;
}

// An error field marks the reply failed and makes the result optional; without one, the result is
// required.
WireReply WireCodec::DecodeReply(std::string_view body) const {
  Decoder decoder(FReplyLimits);
  msgpack::object_handle handle = decoder.Unpack(body);
  WireReply reply;
  bool hasResult = false;
  for (const MapEntry& entry : Entries(handle.get())) {
    if (entry.Key == "error") {
      reply.Failed = true;
      reply.Error = AsText(*entry.Value);
    } else if (entry.Key == "result") {
      reply.Result = decoder.Value(*entry.Value, 0);
      hasResult = true;
    } else if (entry.Key == "byref") {
      const msgpack::object_array& changed = AsArray(*entry.Value);
      for (uint32_t i = 0; i < changed.size; ++i) {
        const msgpack::object_array& pair = AsArray(changed.ptr[i]);
        ExpectSize(pair, 2);
        size_t index = static_cast<size_t>(AsIntegerIn(pair.ptr[0], 0, static_cast<int64_t>(FReplyLimits.MaxArguments) - 1));
        reply.Changed.emplace_back(index, decoder.Value(pair.ptr[1], 0));
      }
    } else {
      throw EWireError("Unknown reply field " + std::string(entry.Key));
    }
  }
  if (!reply.Failed && !hasResult) throw EWireError("Reply lacks its result");
  return reply;
}

// No prefix is reserved here, so the stored bytes are the bare value, which DecodeValue reads back
// with the same limits.
std::string WireCodec::EncodeValue(const Variant& value) const {
  // What is stored must read back: a value beyond the decoder's limits is refused here, by the
  // decoder's own checks and counts, made while packing.
  FrameBuffer buffer(0);
  Packer pk(buffer);
  ReadBackCheck check(FLimits);
  try {
    PackValue(pk, value, 0, FLimits, &check);
    if (buffer.BodySize() > FLimits.MaxFrame) throw EWireError(std::to_string(buffer.BodySize()) + " bytes is too large");
  } catch (const EWireError& e) {
    throw EWireError(std::string("Value cannot be stored: ") + e.what());
  }
  return buffer.Take();
}

// It runs the same two-pass Unpack as messages, so stored bytes are bounded by MaxFrame and the
// census before any value is rebuilt.
Variant WireCodec::DecodeValue(std::string_view bytes) const {
  Decoder decoder(FLimits);
  msgpack::object_handle handle = decoder.Unpack(bytes);
  return decoder.Value(handle.get(), 0);
}
