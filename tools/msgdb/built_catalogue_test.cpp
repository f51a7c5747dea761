// The database this build produced, read back through the engine's catalogue reader: every
// message of the source comes back as written, and every format message writes through the
// engine's format service with the items its caller passes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/built_message_database.h"
#include "engine/core/message_catalogue.h"
#include "engine/files/file_manager.h"
#include "engine/files/format_text.h"
#include "engine/files/service_seam.h"
#include "tools/msgdb/catalogue_check.h"
#include "tools/msgdb/catalogue_source.h"
#include "tools/msgdb/format_shape.h"

namespace korva::msgdb {
namespace {

// Compares two views of one catalogue: the entries parsed from the .msg sources, and the texts the
// engine's reader returns from the built database. The fixture opens the database and then fills
// entries_ from catalogue_source(), which gathers parse faults and check faults together and
// raises a test failure for each. The kind of an entry picks the engine call that reads it back:
// MSGTXT for line and text messages, MSGFMT for the rest.
std::vector<MessageEntry> catalogue_source() {
    std::vector<MessageEntry> entries;
    std::vector<Diagnostic> faults;
    for (const auto& file : std::filesystem::directory_iterator(kCatalogueSources)) {
        if (file.path().extension() != ".msg") continue;
        std::ifstream in(file.path(), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        parse_catalogue_source(content.str(), file.path().string(), entries, faults);
    }
    std::vector<Diagnostic> checked = check_catalogue(entries);
    faults.insert(faults.end(), checked.begin(), checked.end());
    for (const auto& fault : faults) ADD_FAILURE() << describe(fault);
    return entries;
}

// A value of each kind, wide enough to show in every field the formats give it.
FormatValue sample(ItemKind kind) {
    switch (kind) {
        case ItemKind::kInteger:
            return FormatValue(std::int32_t{42});
        case ItemKind::kReal:
            return FormatValue(2.5);
        case ItemKind::kText:
            return FormatValue("ABCD");
    }
    return FormatValue(std::int32_t{0});
}

// Raw messages are left out although MSGFMT reads them too: they carry no items and are not
// written through the format service.
bool is_format(MessageKind kind) {
    return kind == MessageKind::kFormat || kind == MessageKind::kFormatText;
}

class BuiltCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        reset_services();
        FLMINIT();
        MSGOPN(TextView(std::string_view(kBuiltDatabase)));
        // The slots in MSTCOM tell whether MSGOPN opened both files. A failed ASSERT here ends
        // SetUp, and gtest then skips the test body but still runs TearDown.
        ASSERT_GT(MSTCOM.mst_slot, 0);
        ASSERT_GT(MSTCOM.xrf_slot, 0);
        entries_ = catalogue_source();
        // With few or no entries the loops below would pass while checking next to nothing.
        ASSERT_GT(entries_.size(), 300u);
    }
    void TearDown() override {
        // MSTCOM must still hold the slot numbers for FDETACH, so the record is cleared only
        // afterwards.
        FDETACH(MSTCOM.mst_slot);
        FDETACH(MSTCOM.xrf_slot);
        MSTCOM = MstcomRecord();
        reset_services();
    }
    std::vector<MessageEntry> entries_;
};

TEST_F(BuiltCatalogue, EveryMessageReadsBackAsWritten) {
    for (const MessageEntry& entry : entries_) {
        FixedText<kMsgBufSize> text;
        if (entry.kind == MessageKind::kLine || entry.kind == MessageKind::kText) {
            int32_t len = -1;
            // If len stayed at -1, the max below would make it 0 and the comparison would fail
            // against an empty text; a bare -1 would become a huge count and take in the whole
            // buffer.
            MSGTXT(text, entry.number, len, 0);
            EXPECT_EQ(text.str().substr(0, std::max(len, 0)), entry.text) << entry.number;
        } else {
            MSGFMT(text, entry.number);
            EXPECT_EQ(text.view().until_nul(), entry.text) << entry.number;
        }
    }
}

TEST_F(BuiltCatalogue, EveryFormatTakesItsStatedItems) {
    int formats = 0;
    for (const MessageEntry& entry : entries_) {
        if (!is_format(entry.kind)) continue;
        ++formats;
        FixedText<kMsgBufSize> text;
        MSGFMT(text, entry.number);
        const std::string_view format = text.view().until_nul();
        EXPECT_EQ(format_data_items(format), static_cast<int>(entry.items.size()))
            << entry.number << " " << format;

        std::vector<FormatValue> values;
        for (ItemKind kind : entry.items) values.push_back(sample(kind));
        std::vector<std::string> records;
        // ASSERT rather than EXPECT: the checks below read the records, which mean nothing after a
        // failed write.
        ASSERT_EQ(format_write(format, values, records), FormatStatus::Ok)
            << entry.number << " " << format;
        ASSERT_FALSE(records.empty()) << entry.number;
        // Format-text messages are not bound to carriage control, so only listing formats have the
        // first character of each record tested.
        if (entry.kind != MessageKind::kFormat) continue;
        for (const std::string& record : records) {
            ASSERT_FALSE(record.empty()) << entry.number;
            EXPECT_TRUE(is_carriage_control(record[0])) << entry.number << " '" << record << "'";
        }
    }
    EXPECT_GT(formats, 200);
}

}  // namespace
}  // namespace korva::msgdb
