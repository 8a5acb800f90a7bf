#include "util/AppProperties.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Application properties resolve "~" through HOME for the user file and "/var" for the common
// file. With HOME three levels below the root and a relative folder that climbs out of it, the
// two files land in separate folders of one temporary directory.
struct AppPropertiesFixture : public ::testing::Test
{
    juce::TemporaryFile scratch;
    juce::File root;
    juce::String oldHome;

    void SetUp() override
    {
        root = juce::File ("/tmp").getChildFile (scratch.getFile().getFileName());
        ASSERT_TRUE (root.getChildFile ("h/home").createDirectory());
        oldHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
        setenv ("HOME", root.getChildFile ("h/home").getFullPathName().toRawUTF8(), 1);
    }

    void TearDown() override
    {
        setenv ("HOME", oldHome.toRawUTF8(), 1);
        root.deleteRecursively();
    }

    juce::PropertiesFile::Options options() const
    {
        juce::PropertiesFile::Options o;
        o.applicationName = "props";
        o.filenameSuffix = ".settings";
        o.folderName = "../tmp/" + root.getFileName() + "/common";
        o.storageFormat = juce::PropertiesFile::storeAsXML;
        return o;
    }

    juce::File commonFile() const { return root.getChildFile ("common/props.settings"); }
    juce::File userFile() const
    {
        return root.getChildFile ("h/tmp/" + root.getFileName() + "/common/props.settings");
    }

    ux::AppProperties* withChanges()
    {
        auto* props = new ux::AppProperties();
        props->setStorageParameters (options());
        props->getUserSettings()->setValue ("user", 1);
        props->getCommonSettings (false)->setValue ("common", 2);
        EXPECT_EQ (props->getUserSettings()->getFile(), userFile());
        EXPECT_EQ (props->getCommonSettings (false)->getFile(), commonFile());
        return props;
    }
};
} // namespace

TEST_F (AppPropertiesFixture, DestructionSavesBothFiles)
{
    delete withChanges();
    EXPECT_TRUE (userFile().existsAsFile());
    EXPECT_TRUE (commonFile().existsAsFile());
}

TEST_F (AppPropertiesFixture, CommonFileIsNotSavedWhenTheUserFileFails)
{
    auto* props = withChanges();
    // A folder where the user file should go makes its save fail.
    ASSERT_TRUE (userFile().createDirectory());
    delete props;
    EXPECT_FALSE (commonFile().exists());
}

TEST (AppPropertiesSingleton, OneSharedInstanceUntilShutdown)
{
    auto* first = ux::AppProperties::getInstance();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (ux::AppProperties::getInstance(), first);

    juce::DeletedAtShutdown::deleteAll();
    auto* fresh = ux::AppProperties::getInstance();
    ASSERT_NE (fresh, nullptr);
    delete fresh;
    EXPECT_NE (ux::AppProperties::getInstance(), nullptr);
    delete ux::AppProperties::getInstance();
}
