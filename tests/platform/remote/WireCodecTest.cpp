/*
 * Exercises the wire codec from both ends: values, calls and replies are encoded and decoded
 * again, and each limit in WireLimits is pushed just to its edge and one step past it. The encoder
 * must refuse what cannot be sent, and exactly what the decoder would refuse. The decoder must
 * raise EWireError for bad lengths, malformed or damaged bodies and oversized counts, which are
 * checked on the bytes before unpacking. EncodeCall and EncodeReply give whole frames, so their
 * output is trimmed with Body before DecodeCall or DecodeReply. EncodeValue's output goes straight
 * back into DecodeValue. Replies are held to their own limits, separate from those for calls.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include <msgpack.hpp>

#include "CodePage.h"
#include "DateTime.h"
#include "DispatchObject.h"
#include "WireCodec.h"

namespace {

// Drops the length header of HeaderSize bytes, because the Decode methods read only the body.
std::string Body(const std::string& frame) { return frame.substr(WireCodec::HeaderSize); }

// Allows deeper nesting than the defaults, so a value can be encoded that a default codec then
// refuses to decode. It is also the base of the generous limits used further down.
WireLimits DeepLimits() {
  WireLimits limits;
  limits.MaxDepth = 20;
  return limits;
}

// Wraps a string in `levels` one-element arrays; Nested(0) is the bare string. The default limits
// take Nested(8) but not Nested(9).
Variant Nested(int levels) {
  Variant value = "leaf";
  for (int i = 0; i < levels; ++i) value = Variant::ArrayOf({value});
  return value;
}

// A frame body assembled by hand from msgpack bytes.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string text;
  // Each int is cut to its low byte, so values such as 0xA6 become the single raw byte they stand
  // for.
  for (int b : bytes) text.push_back(static_cast<char>(b));
  return text;
}

}  // namespace

TEST(WireCodec, ValuesSurviveTheWireWithTheirKinds) {
  // Two dimensions with bounds 0..1 and 3..5 hold six items; the check at the end confirms that
  // the second low bound of 3 survives.
  Variant twoDims = Variant::Array2(0, 1, 3, 5);
  for (int i = 0; i <= 1; ++i)
    for (int j = 3; j <= 5; ++j) twoDims.Put(i, j, Variant(int32_t(i * 10 + j)));
  // One-item arrays pinned at the top and the bottom of the 32-bit range test bounds at the edges
  // of int32.
  Variant atTheTop = Variant::Array(2147483646, 2147483647);
  atTheTop.Put(2147483647, "last");
  Variant atTheBottom = Variant::Array(INT32_MIN, INT32_MIN);
  atTheBottom.Put(INT32_MIN, "first");
  // Bounds 1..3 with Null in slot 2 and slot 3 never set, so an unset item must round-trip as
  // well.
  Variant bounded = Variant::Array(1, 3);
  bounded.Put(1, "一");
  bounded.Put(2, Variant::Null());
  // One value of each kind. The int64 lies beyond 2^53, where a double cannot hold it exactly, so
  // it must travel as an integer. Empty strings and Array(0, -1), an array with no items, cover
  // the empty cases.
  const Variant values[] = {
      Variant(),
      Variant::Null(),
      Variant(int16_t{-12}),
      Variant(int32_t{2147483647}),
      Variant(int64_t{-9007199254740993}),
      Variant(3.25),
      Variant::Date(EncodeDate(2024, 1, 15) + 0.5),
      Variant(""),
      Variant("组合单清单 Assembly"),
      Variant::Ansi(EncodeCodePage("組合單", 950), 950),
      Variant::Ansi("", 936),
      Variant(true),
      Variant::Array(0, -1),
      bounded,
      atTheTop,
      atTheBottom,
      twoDims,
      Variant::ArrayOf({Variant::ArrayOf({"row", int32_t{1}}), Variant::Date(1.0)}),
  };
  WireCodec codec;
  for (const Variant& value : values) {
    Variant back = codec.DecodeValue(codec.EncodeValue(value));
    // The kind is checked apart from equality, so a value that comes back as a different variant
    // kind is caught on its own.
    EXPECT_EQ(back.VType(), value.VType()) << value.TypeName();
    EXPECT_TRUE(back == value) << value.TypeName();
  }
  EXPECT_EQ(codec.DecodeValue(codec.EncodeValue(twoDims)).LowBound(2), 3);
  EXPECT_EQ(codec.DecodeValue(codec.EncodeValue(bounded)).LowBound(1), 1);
}

TEST(WireCodec, CallsAndRepliesRoundTrip) {
  WireCodec codec;
  Variant target = "by reference";
  // The fields are object, method, invoke kind, arguments and one by-reference flag per argument.
  WireCall call{"RuvariVodivovO.dmReportCounter", "ChangeConName", InvokeKind::PropertyPut,
                {Variant::ArrayOf({"old", "U001", "ZELR07"}), Variant::ByRef(target)}, {false, true}};
  WireCall back = codec.DecodeCall(Body(codec.EncodeCall(call)));
  EXPECT_EQ(back.Object, call.Object);
  EXPECT_EQ(back.Method, "ChangeConName");
  EXPECT_EQ(back.Kind, InvokeKind::PropertyPut);
  ASSERT_EQ(back.Args.size(), 2u);
  EXPECT_TRUE(back.Args[0] == call.Args[0]);
  // The flags travel in ByRef beside the arguments; the argument itself arrives as a plain value.
  EXPECT_EQ(back.Args[1].ToString(), "by reference");  // a reference travels as its value
  EXPECT_EQ(back.ByRef, (std::vector<bool>{false, true}));

  // The fields are the failed flag, the error text, the result, and the changed arguments as pairs
  // of argument index and new value.
  WireReply reply{false, "", Variant("20261211000001"), {{1, Variant(int32_t{7})}}};
  WireReply replyBack = codec.DecodeReply(Body(codec.EncodeReply(reply)));
  EXPECT_FALSE(replyBack.Failed);
  EXPECT_EQ(replyBack.Result.ToString(), "20261211000001");
  ASSERT_EQ(replyBack.Changed.size(), 1u);
  EXPECT_EQ(replyBack.Changed[0].first, 1u);

  WireReply failure = codec.DecodeReply(Body(codec.EncodeReply({true, "失败", {}, {}})));
  EXPECT_TRUE(failure.Failed);
  EXPECT_EQ(failure.Error, "失败");
}

TEST(WireCodec, RefusesWhatItCannotSend) {
  WireLimits limits;
  limits.MaxFrame = 64;
  // MaxFrame of 64 bytes is far too small for a 100-character argument.
  WireCodec small(limits);
  // A dispatch object has no wire form, so it is refused whatever the limits.
  EXPECT_THROW(small.EncodeValue(Variant(DispatchPtr(std::make_shared<DispatchObject>()))), EWireError);
  EXPECT_THROW(small.EncodeCall({"o", "m", InvokeKind::Method, {Variant(std::string(100, 'x'))}, {false}}), EWireError);
  EXPECT_THROW(WireCodec().EncodeValue(Nested(9)), EWireError);
  EXPECT_NO_THROW(WireCodec().EncodeValue(Nested(8)));

  // A stored value must read back: what the decoder would refuse is refused when encoding.
  limits = WireLimits();
  // With at most four array items, five must be refused when encoding, not only when decoding.
  limits.MaxArray = 4;
  WireCodec narrow(limits);
  EXPECT_THROW(narrow.EncodeValue(Variant::ArrayOf({1, 2, 3, 4, 5})), EWireError);
  EXPECT_NO_THROW(narrow.EncodeValue(Variant::ArrayOf({1, 2, 3, 4})));
  // The frame limit applies to a stored value too, not only to calls.
  EXPECT_THROW(small.EncodeValue(Variant(std::string(100, 'x'))), EWireError);
}

TEST(WireCodec, FrameLengthIsCheckedBeforeReading) {
  WireLimits limits;
  limits.MaxFrame = 1000;
  WireCodec codec(limits);
  // The header is a big-endian length: 0x000003E8 is 1000, exactly at MaxFrame, and 0x3E9 is one
  // byte past it.
  const unsigned char fits[] = {0, 0, 0x03, 0xE8};
  const unsigned char tooLong[] = {0, 0, 0x03, 0xE9};
  const unsigned char huge[] = {0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(codec.BodyLength(fits), 1000u);
  EXPECT_THROW(codec.BodyLength(tooLong), EWireError);
  EXPECT_THROW(codec.BodyLength(huge), EWireError);
}

TEST(WireCodec, MalformedBodiesRaiseWireErrors) {
  WireCodec codec;
  // Used as the base for the truncated and trailing-byte cases, and at the end as a check that a
  // sound body still decodes.
  std::string valid = Body(codec.EncodeCall({"o", "m", InvokeKind::Method, {Variant(int32_t{1})}, {false}}));
  struct Case {
    const char* Name;
    std::string Body;
  };
  // Each case differs from a valid call in one respect, so the error it raises comes from that
  // fault alone.
  const Case cases[] = {
      {"empty", ""},
      // {"object": "o", "method": "m", "args": [], "args": []}: a field given twice
      {"repeated field", Bytes({0x84, 0xA6, 'o', 'b', 'j', 'e', 'c', 't', 0xA1, 'o', 0xA6, 'm', 'e', 't', 'h', 'o', 'd', 0xA1,
                                'm', 0xA4, 'a', 'r', 'g', 's', 0x90, 0xA4, 'a', 'r', 'g', 's', 0x90})},
      {"not msgpack", "hello, server"},
      {"truncated", valid.substr(0, valid.size() - 1)},
      {"trailing bytes", valid + "x"},
      {"not a map", Bytes({0x93, 0x01, 0x02, 0x03})},
      // {"object": "o", "method": "m", "args": [[0x7777]]}: a value of an unknown type
      {"unknown value type", Bytes({0x83, 0xA6, 'o', 'b', 'j', 'e', 'c', 't', 0xA1, 'o', 0xA6, 'm', 'e', 't', 'h', 'o', 'd',
                                    0xA1, 'm', 0xA4, 'a', 'r', 'g', 's', 0x91, 0x91, 0xCD, 0x77, 0x77})},
      // args: [[0x200C, [[0, 99999999]], []]]: bounds announcing far more items than the limit
      {"array bounds beyond the limit",
       Bytes({0x83, 0xA6, 'o', 'b', 'j', 'e', 'c', 't', 0xA1, 'o', 0xA6, 'm', 'e', 't', 'h', 'o', 'd', 0xA1, 'm', 0xA4, 'a',
              'r', 'g', 's', 0x91, 0x93, 0xCD, 0x20, 0x0C, 0x91, 0x92, 0x00, 0xCE, 0x05, 0xF5, 0xE0, 0xFF, 0x90})},
      // args: [[0x200C, [[0, 2]], [[0]]]]: three items announced, one given
      {"items not matching bounds",
       Bytes({0x83, 0xA6, 'o', 'b', 'j', 'e', 'c', 't', 0xA1, 'o', 0xA6, 'm', 'e', 't', 'h', 'o', 'd', 0xA1, 'm', 0xA4, 'a',
              'r', 'g', 's', 0x91, 0x93, 0xCD, 0x20, 0x0C, 0x91, 0x92, 0x00, 0x02, 0x91, 0x91, 0x00})},
      // args: [[8, "\xFF"]]: a Unicode string that is not UTF-8
      {"invalid UTF-8", Bytes({0x83, 0xA6, 'o', 'b', 'j', 'e', 'c', 't', 0xA1, 'o', 0xA6, 'm', 'e', 't', 'h', 'o', 'd', 0xA1,
                               'm', 0xA4, 'a', 'r', 'g', 's', 0x91, 0x92, 0x08, 0xA1, 0xFF})},
      // {"object": "o", "method": "m"}: no arguments
      {"missing arguments", Bytes({0x82, 0xA6, 'o', 'b', 'j', 'e', 'c', 't', 0xA1, 'o', 0xA6, 'm', 'e', 't', 'h', 'o', 'd',
                                   0xA1, 'm'})},
      // args: [[3, 4294967296]]: a 32-bit integer out of range
      {"integer out of range", Bytes({0x83, 0xA6, 'o', 'b', 'j', 'e', 'c', 't', 0xA1, 'o', 0xA6, 'm', 'e', 't', 'h', 'o', 'd',
                                      0xA1, 'm', 0xA4, 'a', 'r', 'g', 's', 0x91, 0x92, 0x03, 0xCF, 0, 0, 0, 1, 0, 0, 0, 0})},
      {"nested too deeply", Body(WireCodec(DeepLimits())
                                     .EncodeCall({"o", "m", InvokeKind::Method, {Nested(12)}, {false}}))},
  };
  // Every case must end in EWireError rather than a crash, a hang or any other exception.
  for (const Case& c : cases) EXPECT_THROW(codec.DecodeCall(c.Body), EWireError) << c.Name;
  EXPECT_NO_THROW(codec.DecodeCall(valid));
}

TEST(WireCodec, CountsEveryValueOfAMessage) {
  WireLimits limits;
  limits.MaxValues = 100;
  WireCodec codec(limits);
  std::vector<Variant> rows(10, Variant::Array(0, 8));  // 1 + 10 * (1 + 9) = 101 values
  // Encoded with default limits so the encoder accepts it, and only the narrower decoder counts
  // 101 values.
  std::string body = Body(WireCodec().EncodeCall({"o", "m", InvokeKind::Method, {Variant::ArrayOf(rows)}, {false}}));
  EXPECT_THROW(codec.DecodeCall(body), EWireError);
  // Nine rows give 1 + 9 * 10 = 91 values, within the limit of 100.
  rows.pop_back();
  body = Body(WireCodec().EncodeCall({"o", "m", InvokeKind::Method, {Variant::ArrayOf(rows)}, {false}}));
  EXPECT_NO_THROW(codec.DecodeCall(body));
}

// Random damage to real frames must end in a wire error or a decoded call, never in a crash,
// a hang or an allocation beyond the limits (the sanitizers watch the rest).
TEST(WireCodec, SurvivesRandomDamage) {
  WireCodec codec;
  Variant job = Variant::ArrayOf({Variant::ArrayOf({"ZELR07", int32_t{14}, Variant::Date(45000.5)}),
                                  Variant::Array2(0, 1, 0, 1), Variant::Ansi("\xd7\xe9", 936)});
  std::string valid = Body(codec.EncodeCall({"o", "Request", InvokeKind::Method, {job}, {true}}));
  // A fixed seed makes every round the same on each run, so a failure can be reproduced.
  std::mt19937 random(12345);
  int decoded = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string body = valid;
    // Between one and four edits per round, each one overwriting, erasing or inserting bytes.
    int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
      size_t at = random() % body.size();
      switch (random() % 3) {
        case 0: body[at] = static_cast<char>(random()); break;
        case 1: body.erase(at, 1 + random() % 3); break;
        default: body.insert(at, 1, static_cast<char>(random())); break;
      }
      // An erase can empty the body, and `% body.size()` in the next edit would then divide by
      // zero.
      if (body.empty()) body = "x";
    }
    try {
      codec.DecodeCall(body);
      ++decoded;
    } catch (const EWireError&) {
    }
  }
  // At least one damaged body must be refused; otherwise the decoder would be accepting anything.
  EXPECT_LT(decoded, 3000);
}

namespace {

// A call whose "args" holds `args` arrays of `each` empty arrays: tiny to send, costly to unpack.
std::string ManyTinyArrays(uint32_t args, uint32_t each) {
  // Packed directly with msgpack so that counts the codec would never write itself can be
  // announced.
  msgpack::sbuffer buffer;
  msgpack::packer<msgpack::sbuffer> pk(&buffer);
  pk.pack_map(3);
  pk.pack(std::string("object"));
  pk.pack(std::string("o"));
  pk.pack(std::string("method"));
  pk.pack(std::string("m"));
  pk.pack(std::string("args"));
  pk.pack_array(args);
  for (uint32_t a = 0; a < args; ++a) {
    pk.pack_array(each);
    for (uint32_t i = 0; i < each; ++i) pk.pack_array(0);
  }
  return std::string(buffer.data(), buffer.size());
}

}  // namespace

// The counts are checked on the bytes, before a message is unpacked: a frame within the size
// limit that would unpack into a million objects is refused by its announced counts.
TEST(WireCodec, CountsAreCheckedBeforeUnpacking) {
  WireCodec codec;
  struct Case {
    const char* Name;
    std::string Body;
    const char* Fault;
  };
  // 15 * 65536 = 983040 empty arrays in a small frame; 65537 items is one more than a single array
  // may hold.
  const Case cases[] = {
      {"40 arguments", ManyTinyArrays(40, 1), "Too many arguments announced"},
      {"a million empty arrays in 15 arguments", ManyTinyArrays(15, 65536), "Too many values in one message"},
      {"an array longer than allowed", ManyTinyArrays(1, 65537), "Array too large"},
  };
  for (const Case& c : cases) {
    // Each body fits the frame limit, so the refusal must come from the announced counts and not
    // from the size.
    ASSERT_LE(c.Body.size(), codec.Limits().MaxFrame) << c.Name;
    try {
      codec.DecodeCall(c.Body);
      // Reaching this line means the body was decoded when it should have been refused.
      ADD_FAILURE() << c.Name;
    } catch (const EWireError& e) {
      // The exact message shows which count tripped, not merely that something did.
      EXPECT_STREQ(e.what(), c.Fault) << c.Name;
    }
  }
}

TEST(WireCodec, ACallCarriesItsSessionToken) {
  WireCodec codec;
  // A call can carry its own session. A session passed to EncodeCall replaces it, or fills it in
  // when it is empty, and an empty session decodes as "".
  WireCall call{"o", "m", InvokeKind::Method, {Variant("x")}, {true}, "token-1"};
  EXPECT_EQ(codec.DecodeCall(Body(codec.EncodeCall(call))).Session, "token-1");
  EXPECT_EQ(codec.DecodeCall(Body(codec.EncodeCall(call, "token-2"))).Session, "token-2");
  call.Session.clear();
  EXPECT_EQ(codec.DecodeCall(Body(codec.EncodeCall(call))).Session, "");
  EXPECT_EQ(codec.DecodeCall(Body(codec.EncodeCall(call, "token-2"))).Session, "token-2");
}

namespace {

// Returns a zero-based array of strings "scheme 0" to "scheme count-1".
Variant SchemeNames(int count) {
  std::vector<Variant> names;
  names.reserve(count);
  for (int i = 0; i < count; ++i) names.push_back(Variant("scheme " + std::to_string(i)));
  return Variant::ArrayOf(std::move(names));
}

std::string Header(uint32_t length) {
  std::string header;
  // Writes the high byte first, so 1000 becomes 00 00 03 E8, the layout BodyLength reads.
  for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<char>((length >> shift) & 0xFF));
  return header;
}

size_t LengthOf(const WireCodec& codec, uint32_t length, bool reply) {
  const std::string header = Header(length);
  const auto* bytes = reinterpret_cast<const unsigned char*>(header.data());
  // Replies are measured against the reply frame limit and calls against the call limit.
  return reply ? codec.ReplyLength(bytes) : codec.BodyLength(bytes);
}

}  // namespace

// A client reads replies within bounds of their own: a list of a hundred thousand names (more
// elements than a call's array may hold) reaches it whole, the server still refuses a call of
// that size, and replies stay bounded.
TEST(WireCodec, RepliesHaveLargerBoundsThanCalls) {
  WireCodec codec;
  const Variant rows = SchemeNames(100000);
  WireReply reply;
  reply.Result = rows;
  const std::string replyFrame = codec.EncodeReply(reply);
  // The frame is larger than a call may be, yet it decodes, because replies are read under
  // ReplyLimits.
  ASSERT_GT(replyFrame.size(), codec.Limits().MaxFrame);
  const Variant back = codec.DecodeReply(Body(replyFrame)).Result;
  // 100000 zero-based items give a high bound of 99999.
  ASSERT_EQ(back.HighBound(1), 99999);
  EXPECT_EQ(back.At(99999).ToString(), "scheme 99999");

  WireCall call{"o", "m", InvokeKind::Method, {rows}, {false}};
  EXPECT_THROW(codec.EncodeCall(call), EWireError);
  // Only a codec built with reply limits can encode this call, which lets the decoder's refusal be
  // tested on its own.
  const std::string callFrame = WireCodec(WireLimits::Replies()).EncodeCall(call);
  EXPECT_THROW(codec.DecodeCall(Body(callFrame)), EWireError);

  struct Case {
    const char* Name;
    uint32_t Length;
    bool Reply;
    bool Fits;
  };
  // call1 and reply1 are the two frame limits, each tried exactly at its value and one past it.
  const uint32_t call1 = uint32_t(codec.Limits().MaxFrame), reply1 = uint32_t(codec.ReplyLimits().MaxFrame);
  const Case cases[] = {
      {"a call at its limit", call1, false, true},
      {"a call past its limit", call1 + 1, false, false},
      {"a reply past the call limit", call1 + 1, true, true},
      {"a reply at its limit", reply1, true, true},
      {"a reply past its limit", reply1 + 1, true, false},
      {"the largest length a header holds", UINT32_MAX, true, false},
  };
  for (const Case& c : cases) {
    if (c.Fits) EXPECT_EQ(LengthOf(codec, c.Length, c.Reply), c.Length) << c.Name;
    else EXPECT_THROW(LengthOf(codec, c.Length, c.Reply), EWireError) << c.Name;
  }

  // Reply bounds are the codec's to set, and a reply beyond them is refused like any frame.
  WireLimits narrow;
  narrow.MaxArray = 1000;
  // The second constructor argument sets the reply limits; 1000 array items is less than the
  // 100000 sent.
  EXPECT_THROW(WireCodec({}, narrow).DecodeReply(Body(replyFrame)), EWireError);
}

// A stored value is checked while it is packed instead of being decoded again: whatever the
// decoder would refuse, the encoder refuses, and whatever it would read, the encoder stores.
TEST(WireCodec, AStoredValueIsRefusedExactlyWhenItWouldNotReadBack) {
  // Default limits with one field changed by `change`.
  auto narrowed = [](auto change) {
    WireLimits limits;
    change(limits);
    return limits;
  };
  auto ints = [](int count) {
    std::vector<Variant> items;
    for (int i = 0; i < count; ++i) items.push_back(Variant(int32_t{i}));
    return Variant::ArrayOf(std::move(items));
  };
  const Variant everyKind = Variant::ArrayOf({Variant(), Variant::Null(), Variant(int32_t{1}), Variant(1.5),
                                              Variant::Date(2.0), Variant("text"), Variant(true), Variant::Ansi("ab", 936)});
  struct Case {
    const char* Name;
    Variant Value;
    WireLimits Limits;
    bool Fits;
  };
  // ints(n) counts n + 1 values, so ints(9) reaches exactly 10. Array2(0,4,0,9) holds 5 * 10 = 50
  // items, and (0,9,0,9) holds 100. The empty 100 x 0 table holds no items yet is refused, because
  // each side is checked against MaxArray, not only the product.
  const Case cases[] = {
      {"values at the limit", ints(9), narrowed([](WireLimits& l) { l.MaxValues = 10; }), true},
      {"values past the limit", ints(10), narrowed([](WireLimits& l) { l.MaxValues = 10; }), false},
      {"text at the limit", Variant("12345678"), narrowed([](WireLimits& l) { l.MaxString = 8; }), true},
      {"text past the limit", Variant("123456789"), narrowed([](WireLimits& l) { l.MaxString = 8; }), false},
      {"text that is not UTF-8", Variant(std::string("ab\xff\xfe")), WireLimits(), false},
      {"8-bit text past the limit", Variant::Ansi(std::string(9, 'a'), 936),
       narrowed([](WireLimits& l) { l.MaxString = 8; }), false},
      {"objects past the limit", ints(8), narrowed([](WireLimits& l) { l.MaxObjects = 20; }), false},
      // Each kind of value takes its own number of msgpack objects: 30 here, and 18 in the table.
      {"objects of every kind at the limit", everyKind, narrowed([](WireLimits& l) { l.MaxObjects = 30; }), true},
      {"objects of every kind past the limit", everyKind, narrowed([](WireLimits& l) { l.MaxObjects = 29; }), false},
      {"objects of a table at the limit", Variant::Array2(0, 1, 0, 1), narrowed([](WireLimits& l) { l.MaxObjects = 18; }), true},
      {"objects of a table past the limit", Variant::Array2(0, 1, 0, 1), narrowed([](WireLimits& l) { l.MaxObjects = 17; }), false},
      {"a table at the limit", Variant::Array2(0, 4, 0, 9), narrowed([](WireLimits& l) { l.MaxArray = 50; }), true},
      {"a table past the limit", Variant::Array2(0, 9, 0, 9), narrowed([](WireLimits& l) { l.MaxArray = 50; }), false},
      {"an empty table with a long side", Variant::Array2(0, 99, 0, -1),
       narrowed([](WireLimits& l) { l.MaxArray = 50; }), false},
      {"nested at the limit", Nested(8), WireLimits(), true},
      {"nested past the limit", Nested(9), WireLimits(), false},
  };
  // Generous limits apart from the frame limit, so the encoding used for the read-back check is
  // not refused first.
  WireLimits roomy = DeepLimits();
  roomy.MaxValues = roomy.MaxObjects = 1 << 20;
  roomy.MaxString = 1 << 20;
  for (const Case& c : cases) {
    WireCodec codec(c.Limits);
    bool readsBack = true;
    try {
      // Whether the value reads back is judged by encoding under generous limits and decoding
      // under the case's limits.
      codec.DecodeValue(WireCodec(roomy).EncodeValue(c.Value));
    } catch (const EWireError&) {
      readsBack = false;
    }
    bool stored = true;
    try {
      codec.EncodeValue(c.Value);
    } catch (const EWireError&) {
      stored = false;
    }
    EXPECT_EQ(readsBack, c.Fits) << c.Name;
    // The encoder's own refusal must agree with the decoder's in every case.
    EXPECT_EQ(stored, readsBack) << c.Name;
  }
}
