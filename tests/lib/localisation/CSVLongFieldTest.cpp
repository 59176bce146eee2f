// A quoted field of any length a table may hold splits whole, with every field after it.
#include "lib/localisation/CSVReader.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{

using Vireo::CSVReader;

TEST(CSVLongFieldTest, LongQuotedFieldsSplitWholeWithTheFieldsAfterThem)
{
    for (size_t length : { size_t(1000), size_t(1364), size_t(5000), size_t(200000), size_t(3000000) })
    {
        std::string text(length, 'a');
        for (size_t i = 0; i < length; i += 97)
            text[i] = ',';
        const std::string line = "KEY,\"" + text + "\",after,\"x\"\"y\"";
        auto fields = CSVReader::SplitFields(line);
        ASSERT_EQ(4u, fields.size()) << length;
        EXPECT_EQ(text, fields[1]) << length;
        EXPECT_EQ("after", fields[2]) << length;
        EXPECT_EQ("x\"\"y", fields[3]) << length;
    }
    // Each thread has its own stack for the match.
    std::string text(20000, 'b');
    std::thread other([&] { EXPECT_EQ(2u, CSVReader::SplitFields("K,\"" + text + "\"").size()); });
    EXPECT_EQ(2u, CSVReader::SplitFields("K,\"" + text + "\"").size());
    other.join();
}

} // namespace
