/*
 * Checks which texts pass as a schedule name: four numbers of at most five digits joined by single
 * hyphens, with nothing before, between or after them.
 */
#include "results/schedulename.h"

#include <gtest/gtest.h>
#include <string>

TEST(ScheduleName, AcceptsFourNumbers)
{
    for (const char* name : {"8-7-4-0", "30-29-15-0", "4-6-1-2", "0-0-0-0", "65535-1-1-1"})
        EXPECT_TRUE(IsValidScheduleName(name)) << name;
}

TEST(ScheduleName, RefusesAnythingThatCouldBeAnotherPath)
{
    // The length 13 is given because a plain literal would end at the NUL after seven characters.
    const std::string withNul("8-7-4-0\0/../x", 13);
    for (const std::string& name :
         {std::string(), std::string("8-7-4"), std::string("8-7-4-0-1"), std::string("8--4-0"),
          std::string("-8-7-4"), std::string("8-7-4-"), std::string("a-b-c-d"), std::string("../8-7-4-0"),
          std::string("8-7-4-0.xml"), std::string("8-7-4-0/"), std::string("..\\8-7-4-0"),
          std::string(" 8-7-4-0"), std::string("8-7-4-0 "), std::string("+8-7-4-0"), std::string("8_7_4_0"),
          std::string("\xB2-7-4-0"), std::string("123456-7-4-0"), withNul})
        EXPECT_FALSE(IsValidScheduleName(name)) << name;
}
