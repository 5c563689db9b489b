/*
 * Walks records through the tree protocol and compares the sequence of calls with an expected
 * line. A writer that logs a word per call stands in for a real output format. TreeCodec drives it
 * from a record's member list, either directly or through SerializableObject, which hides the
 * record's type from the caller.
 */
#include "platform/serialization/TreeCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/DateTimeOffset.h"
#include "platform/serialization/Record.h"
#include "platform/serialization/SerializableObject.h"

namespace Qor::Tests::TreeRecords {

namespace S = Qor::Platform::Serialization;

// Packed in the binary form, but still an object with named keys in the tree. The signed and
// unsigned fields reach different writer calls, logged as i and u.
struct Cell {
    std::int16_t Row = 0;
    std::uint32_t Column = 0;
    static constexpr auto SerializedFields() {
        return S::Members(QOR_MEMBER(Cell, Row), QOR_MEMBER(Cell, Column));
    }
};

struct Sheet {
    std::optional<std::string> Title;
    std::map<std::int32_t, Cell> CellsByIndex;
    std::vector<double> Widths;
    std::int32_t stored = 2;
    static constexpr auto SerializedMembers() {
        // The slot sits between real members, so leaving it out must not disturb the neighbours on
        // either side.
        return S::Members(QOR_MEMBER(Sheet, Title), S::EmptySlot("Retired"),
                          QOR_MEMBER(Sheet, CellsByIndex), QOR_MEMBER(Sheet, Widths),
                          S::MakeAccessor<std::int32_t, Sheet>(
                              "Doubled", [](const Sheet& r) { return r.stored * 2; },
                              [](Sheet& r, std::int32_t v) { r.stored = v / 2; }));
    }
};

}  // namespace Qor::Tests::TreeRecords

namespace Qor::Platform::Serialization {
namespace {

using namespace Qor::Tests::TreeRecords;

// Logs each call of the tree protocol as one word.
class LoggingTreeWriter final : public TreeWriter {
public:
    void WriteNull() override { Log("null"); }
    void WriteBool(bool value) override { Log(value ? "true" : "false"); }
    void WriteInteger(std::int64_t value) override { Log("i" + std::to_string(value)); }
    void WriteUnsigned(std::uint64_t value) override { Log("u" + std::to_string(value)); }
    // std::to_string prints six decimals, hence d0.500000 for 0.5 in the expected line.
    void WriteDouble(double value) override { Log("d" + std::to_string(value)); }
    void WriteText(std::string_view utf8) override { Log("'" + std::string(utf8) + "'"); }
    void WriteDateTime(const DateTimeOffset& value) override { Log("@" + value.ToString()); }
    void BeginObject() override { Log("{"); }
    void WriteKey(std::string_view name) override { Log(std::string(name) + ":"); }
    void EndObject() override { Log("}"); }
    void BeginArray() override { Log("["); }
    void EndArray() override { Log("]"); }

    std::string log;

private:
    // Puts a space before each word except the first, so the log has none at either end.
    void Log(const std::string& word) { log += log.empty() ? word : " " + word; }
};

TEST(TreeForm, WalksTheMemberListInDeclarationOrderLeavingOutEmptySlots) {
    Sheet sheet;
    sheet.Title = "plan";
    // This map has integer keys, which cannot be object keys, so it is expected as an array of
    // [key, value] arrays.
    sheet.CellsByIndex = {{3, Cell{-1, 7}}};
    sheet.Widths = {0.5};
    sheet.stored = 5;
    LoggingTreeWriter writer;
    TreeCodec<Sheet>::Write(writer, sheet);
    EXPECT_EQ(writer.log,
              "{ Title: 'plan' CellsByIndex: [ [ i3 { Row: i-1 Column: u7 } ] ] "
              "Widths: [ d0.500000 ] Doubled: i10 }");
}

TEST(TreeForm, ReachesTheTypeOfAnObjectBehindAnInterface) {
    const auto sheet = std::make_shared<Sheet>();
    LoggingTreeWriter writer;
    // The call names no record type; the wrapper has to remember that it holds a Sheet. Untouched
    // defaults show as null, empty arrays and the doubled 2.
    SerializableObject::From(sheet).WriteTree(writer);
    EXPECT_EQ(writer.log, "{ Title: null CellsByIndex: [ ] Widths: [ ] Doubled: i4 }");

    LoggingTreeWriter absent;
    // A null pointer gives a single null, not an object with empty members.
    TreeCodec<std::shared_ptr<Sheet>>::Write(absent, nullptr);
    EXPECT_EQ(absent.log, "null");
}

}  // namespace
}  // namespace Qor::Platform::Serialization
