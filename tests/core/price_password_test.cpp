// The price password setting and its file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "core/price_files.h"
#include "engine/core/engine.h"
#include "engine/core/price_password.h"

using namespace price_test;

TEST_F(TracedPriceFiles, PasswordFileFirstLineIsBounded) {
    WritePriceFile("QV0001;1;1\n");
    unsetenv("QUORVEL_PRICE_PASSWORD");
    const std::string limit(kPasswordLineLimit, 'p');
    struct Case {
        const char* what;
        std::string content;
        bool accepted;
        std::string password;
    };
    const Case cases[] = {
        {"a line of the limit", limit + "\nsecond\n", true, limit},
        {"a line of the limit with CR LF", limit + "\r\n", true, limit},
        {"a line of the limit, no line end", limit, true, limit},
        {"one byte more", limit + "p\n", false, ""},
        {"one byte more, no line end", limit + "p", false, ""},
        {"a long line", std::string(100000, 'p') + "\n", false, ""},
    };
    std::string password, why;
    for (const Case& c : cases) {
        WriteFile(dir_ / "pw.txt", c.content);
        setenv("QUORVEL_PRICE_PASSWORD_FILE", (dir_ / "pw.txt").c_str(), 1);
        EXPECT_EQ(GetPricePassword(password, why), c.accepted) << c.what;
        if (c.accepted) {
            EXPECT_EQ(password, c.password) << c.what;
        } else {
            EXPECT_NE(why.find("longer than 4096 bytes"), std::string::npos) << c.what << ": " << why;
        }
    }

    // An endless first line is refused at once.
    setenv("QUORVEL_PRICE_PASSWORD_FILE", "/dev/zero", 1);
    EXPECT_FALSE(GetPricePassword(password, why));
    EXPECT_NE(why.find("longer than 4096 bytes"), std::string::npos) << why;
    EXPECT_FALSE(theEngine.LoadPriceList());
    ASSERT_FALSE(g_traces.empty());
    EXPECT_NE(g_traces.back().find("/dev/zero) is longer than 4096 bytes"), std::string::npos) << Traces();

    // A pipe nobody writes to is not waited for.
    ASSERT_EQ(mkfifo((dir_ / "pipe").c_str(), 0600), 0);
    setenv("QUORVEL_PRICE_PASSWORD_FILE", (dir_ / "pipe").c_str(), 1);
    EXPECT_FALSE(GetPricePassword(password, why));
    EXPECT_NE(why.find("is empty"), std::string::npos) << why;
}
