// The wallet on its own, fresh: counts never go below zero, saturate at the int range, and a
// spend pays only what the balance covers.
#include "game/state/UserWallet.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{

TEST(UserWalletTest, CountsStayInRange)
{
    const struct
    {
        const char* name;
        int start;
        int add;
        int expected;
    } cases[] = {
        { "earned", 5, 7, 12 },
        { "spent to zero", 5, -5, 0 },
        { "spent past zero", 3, -10, 0 },
        { "saturating", INT_MAX - 1, 10, INT_MAX },
        { "from below", 0, INT_MIN, 0 },
    };
    for (const auto& c : cases)
    {
        Plume::UserWallet wallet;
        wallet.SetGem(c.start);
        wallet.AddGem(c.add);
        EXPECT_EQ(wallet.gem().Value(), c.expected) << c.name;
        wallet.SetDye(c.start);
        wallet.AddDye(c.add);
        EXPECT_EQ(wallet.dye().Value(), c.expected) << c.name << " (dye items)";
    }
    Plume::UserWallet wallet;
    wallet.SetGem(-4);
    EXPECT_EQ(wallet.gem().Value(), 0) << "a negative count is stored as 0";
}

TEST(UserWalletTest, ASpendPaysOnlyWhatTheBalanceCovers)
{
    const struct
    {
        int balance;
        int price;
        bool paid;
        int left;
    } cases[] = {
        { 10, 10, true, 0 },  { 10, 3, true, 7 },      { 3, 10, false, 3 },
        { 0, 0, true, 0 },    { 5, -1, false, 5 },     { 5, INT_MIN, false, 5 },
    };
    for (const auto& c : cases)
    {
        Plume::UserWallet wallet;
        wallet.SetGem(c.balance);
        EXPECT_EQ(wallet.CanAffordGem(c.price), c.paid) << c.balance << " / " << c.price;
        EXPECT_EQ(wallet.SpendGem(c.price), c.paid) << c.balance << " / " << c.price;
        EXPECT_EQ(wallet.gem().Value(), c.left) << c.balance << " / " << c.price;
    }
    Plume::UserWallet wallet;
    EXPECT_FALSE(wallet.SpendDye()) << "no dye item to spend";
    wallet.SetDye(1);
    EXPECT_TRUE(wallet.SpendDye());
    EXPECT_EQ(wallet.dye().Value(), 0);
}

} // namespace
