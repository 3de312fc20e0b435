// The main window's first title comes from the default account, read without
// a word to the user and without making anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "appcore/open_account.h"
#include "data/records.h"
#include "support/scratch_folder.h"

namespace {

void StoreAccounts(std::initializer_list<std::pair<const char*, const char*>> accounts) {
    ASSERT_EQ(CreateISAM(kAccountMasterName, &kAccountMasterDescriptor), ISAM_OK);
    IsamFile master{};
    ASSERT_EQ(OpenISAM(&master, kAccountMasterName, &kAccountMasterDescriptor), ISAM_OK);
    for (const auto& [id, name] : accounts) {
        AccountRecord account = DefaultAccountRecord();
        CopyText(account.accountId, id);
        CopyText(account.accountName, name);
        ASSERT_EQ(StoreISAM(&master, &account), ISAM_OK) << id;
    }
    CloseISAM(&master);
}

TEST(DefaultAccountTitle, NamesTheDefaultAccountOrIsEmpty) {
    struct Case {
        const char* what;
        std::initializer_list<std::pair<const char*, const char*>> accounts;
        const char* title;
    };
    const Case cases[] = {
        {"the default account among others", {{"3", "Savings"}, {"0", "House Account"}}, "Pennant - House Account"},
        // A name that fills its field has no end mark of its own.
        {"a name as long as the field", {{"0", "Twenty Letters Named"}}, "Pennant - Twenty Letters Named"},
        {"no default account", {{"3", "Savings"}}, ""},
    };
    for (const Case& c : cases) {
        const testsupport::ScratchWorkingFolder folder("pennant-title");
        StoreAccounts(c.accounts);
        EXPECT_EQ(DefaultAccountTitle(), c.title) << c.what;
    }
}

TEST(DefaultAccountTitle, MakesNoAccountMasterWhereThereIsNone) {
    const testsupport::ScratchWorkingFolder folder("pennant-title");
    EXPECT_EQ(DefaultAccountTitle(), "");
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace
