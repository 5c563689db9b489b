/*
 * Drives a consent kit through its update, consent form and privacy options steps, checking what
 * it reports and what ends up in the preferences file. Tests build a kit over a folder of their
 * own, run the update first and then open a form, while the shared scripted forms object plays the
 * player by choosing or failing. The answer reaches the kit through that object, and the kit then
 * sets its status, the collection switch and the stored choice. Opening the same preferences path
 * again plays the part of the next launch.
 */
#include "platform/kits/Consent/LocalConsentInformation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/core/Log.h"
#include "platform/kits/Consent/ScriptedConsentForms.h"
#include "platform/services/Files.h"
#include "platform/services/Preferences.h"

namespace Qor::Platform::Kits::Consent {
namespace {

class LocalConsent : public ::testing::Test {
protected:
    // The folder name joins the run's random seed with the test name, so two tests of one run
    // never share a preferences file. The seed can repeat between runs, so leftovers of an earlier
    // run are deleted before the folder is created.
    LocalConsent() {
        folder =
            std::filesystem::temp_directory_path() /
            ("qor-consent-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~LocalConsent() override { std::filesystem::remove_all(folder); }

    // Each call builds a new object over the same path. An assertion made through it therefore
    // looks at what the kit saved, not at the instance the kit itself holds.
    std::shared_ptr<Services::Preferences> Preferences() const {
        return std::make_shared<Services::Preferences>(Services::Files(),
                                                       folder / "preferences.json");
    }
    // Every kit of one test gets the same forms object, so its counters run on across a simulated
    // restart. Passing false for withForms hands the kit a null pointer instead.
    std::unique_ptr<LocalConsentInformation> Kit(LocalConsentSettings settings = {},
                                                 bool withForms = true) {
        return std::make_unique<LocalConsentInformation>(settings, Preferences(),
                                                         withForms ? forms : nullptr);
    }
    // The outer optional tells whether the completion ran, the inner one whether it carried an
    // error. Use this only for requests that end before the call returns: the callback writes to a
    // local by reference, which is gone afterwards. A request that is still open fails the
    // expectation and then counts as having no error.
    static std::optional<ConsentError> Run(const std::function<void(ConsentCompletion)>& request) {
        std::optional<std::optional<ConsentError>> result;
        request([&result](const std::optional<ConsentError>& error) { result = error; });
        EXPECT_TRUE(result.has_value()) << "the request has not ended";
        return result.value_or(std::nullopt);
    }
    static void Update(LocalConsentInformation& kit) {
        EXPECT_EQ(
            Run([&kit](ConsentCompletion done) { kit.RequestConsentInfoUpdate(std::move(done)); }),
            std::nullopt);
    }

    std::filesystem::path folder;
    std::shared_ptr<ScriptedConsentForms> forms = std::make_shared<ScriptedConsentForms>();
    LogCapture log;
};

TEST_F(LocalConsent, NothingMayBeCollectedBeforeThePlayerHasAnsweredARequiredForm) {
    auto kit = Kit();
    // Before the first update the kit knows nothing, and not knowing counts as no permission.
    EXPECT_EQ(kit->GetConsentStatus(), ConsentStatus::Unknown);
    EXPECT_FALSE(kit->IsDataCollectionAllowed());
    Update(*kit);
    EXPECT_EQ(kit->GetConsentStatus(), ConsentStatus::Required);
    EXPECT_FALSE(kit->IsDataCollectionAllowed());
    std::optional<std::optional<ConsentError>> ended;
    // Run cannot serve here, because this request stays open until the player chooses. The outer
    // optional is still empty while the form is showing.
    kit->LoadAndShowConsentFormIfRequired(
        [&ended](const std::optional<ConsentError>& error) { ended = error; });
    EXPECT_FALSE(ended.has_value());  // the form is open
    EXPECT_TRUE(forms->Choose(ConsentChoice::Granted));
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(*ended, std::nullopt);
    EXPECT_EQ(kit->GetConsentStatus(), ConsentStatus::Obtained);
    EXPECT_TRUE(kit->IsDataCollectionAllowed());
}

TEST_F(LocalConsent, TheAnswerIsKeptInThePreferencesForTheNextLaunch) {
    {
        // The inner scope destroys the first kit, so the second one below can learn the answer
        // only from the preferences.
        auto kit = Kit();
        Update(*kit);
        kit->LoadAndShowConsentFormIfRequired([](const std::optional<ConsentError>&) {});
        forms->Choose(ConsentChoice::Denied);
    }
    // A denial is stored as 2, so the key is present for a refusal as well as for a consent.
    EXPECT_EQ(Preferences()->GetInt(LocalConsentInformation::ChoiceKey), 2);
    auto kit = Kit();
    Update(*kit);
    // Obtained means that the player has answered, not that they agreed: after a denial the status
    // is Obtained while collection stays off.
    EXPECT_EQ(kit->GetConsentStatus(), ConsentStatus::Obtained);
    EXPECT_FALSE(kit->IsDataCollectionAllowed());
    // With an answer on record the request ends at once and without error, which is why Run can be
    // used for it.
    EXPECT_EQ(Run([&kit](ConsentCompletion done) {
                  kit->LoadAndShowConsentFormIfRequired(std::move(done));
              }),
              std::nullopt);
    EXPECT_EQ(forms->Shown(), 1);  // not asked again
}

TEST_F(LocalConsent, ARegionWithoutAFormAllowsCollectionAndShowsNoForm) {
    LocalConsentSettings settings;
    settings.formRequired = false;
    settings.privacyOptionsRequired = false;
    auto kit = Kit(settings);
    // The list shows the value from before the update and then one change, false followed by true.
    // A repeated notification of the same value would make it longer and fail the comparison.
    std::vector<bool> allowed;
    auto subscription = kit->DataCollectionAllowed().Subscribe(
        [&allowed](const bool& value) { allowed.push_back(value); });
    Update(*kit);
    EXPECT_EQ(Run([&kit](ConsentCompletion done) {
                  kit->LoadAndShowConsentFormIfRequired(std::move(done));
              }),
              std::nullopt);
    EXPECT_EQ(forms->Shown(), 0);
    EXPECT_EQ(allowed, (std::vector<bool>{false, true}));
    EXPECT_EQ(kit->GetPrivacyOptionsRequirementStatus(),
              PrivacyOptionsRequirementStatus::NotRequired);
    // Asking for the options where none are required ends with an error of code 1 instead of
    // opening a form.
    EXPECT_EQ(Run([&kit](ConsentCompletion done) { kit->ShowPrivacyOptionsForm(std::move(done)); }),
              (ConsentError{1, "Privacy options are not required."}));
}

TEST_F(LocalConsent, AScriptedUpdateErrorLeavesTheStatusUnknown) {
    LocalConsentSettings settings;
    settings.updateError = ConsentError{7, "Network unreachable"};
    auto kit = Kit(settings);
    EXPECT_EQ(
        Run([&kit](ConsentCompletion done) { kit->RequestConsentInfoUpdate(std::move(done)); }),
        (ConsentError{7, "Network unreachable"}));
    // The failed update leaves both statuses at Unknown, so an error is never mistaken for a
    // region that needs no form.
    EXPECT_EQ(kit->GetConsentStatus(), ConsentStatus::Unknown);
    EXPECT_EQ(kit->GetPrivacyOptionsRequirementStatus(), PrivacyOptionsRequirementStatus::Unknown);
}

TEST_F(LocalConsent, AFailedFormStoresNothing) {
    auto kit = Kit();
    Update(*kit);
    std::optional<std::optional<ConsentError>> ended;
    kit->LoadAndShowConsentFormIfRequired(
        [&ended](const std::optional<ConsentError>& error) { ended = error; });
    // The form's error reaches the completion unchanged. Since no answer was given, the key stays
    // absent and the status remains Required.
    forms->Fail(ConsentError{3, "Form unavailable"});
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(*ended, (ConsentError{3, "Form unavailable"}));
    EXPECT_FALSE(Preferences()->HasKey(LocalConsentInformation::ChoiceKey));
    EXPECT_EQ(kit->GetConsentStatus(), ConsentStatus::Required);
}

TEST_F(LocalConsent, WithNobodyToAskTheFormEndsWithoutAnAnswerAndCollectionStaysOff) {
    // Without a forms object the request still ends, and without an error, so a caller waiting for
    // it is not stuck. The missing answer shows only in the log, as a single warning.
    auto kit = Kit({}, false);
    Update(*kit);
    EXPECT_EQ(Run([&kit](ConsentCompletion done) {
                  kit->LoadAndShowConsentFormIfRequired(std::move(done));
              }),
              std::nullopt);
    EXPECT_FALSE(kit->IsDataCollectionAllowed());
    EXPECT_FALSE(Preferences()->HasKey(LocalConsentInformation::ChoiceKey));
    EXPECT_EQ(log.Messages(LogLevel::Warning).size(), 1u);
}

TEST_F(LocalConsent, ThePrivacyOptionsFormChangesTheAnswer) {
    auto kit = Kit();
    Update(*kit);
    kit->LoadAndShowConsentFormIfRequired([](const std::optional<ConsentError>&) {});
    forms->Choose(ConsentChoice::Granted);
    bool ended = false;
    kit->ShowPrivacyOptionsForm([&ended](const std::optional<ConsentError>& error) {
        ended = true;
        EXPECT_EQ(error, std::nullopt);
    });
    // This form has a counter of its own: the consent form shown earlier in this test is not
    // included in the 1.
    EXPECT_EQ(forms->PrivacyOptionsShown(), 1);
    // The form is handed the answer in force, here Granted, before the player picks a new one.
    EXPECT_EQ(forms->LastCurrent(), ConsentChoice::Granted);
    forms->Choose(ConsentChoice::Denied);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(kit->IsDataCollectionAllowed());
    EXPECT_EQ(Preferences()->GetInt(LocalConsentInformation::ChoiceKey), 2);
}

TEST_F(LocalConsent, AnAnswerAfterTheKitIsGoneIsDropped) {
    auto kit = Kit();
    Update(*kit);
    bool ended = false;
    kit->LoadAndShowConsentFormIfRequired(
        [&ended](const std::optional<ConsentError>&) { ended = true; });
    // The kit goes away while its form is open. The fixture still owns the forms object, so the
    // late choice is accepted and returns true, but it must neither call the completion nor store
    // anything.
    kit.reset();
    EXPECT_TRUE(forms->Choose(ConsentChoice::Granted));
    EXPECT_FALSE(ended);
    EXPECT_FALSE(Preferences()->HasKey(LocalConsentInformation::ChoiceKey));
}

}  // namespace
}  // namespace Qor::Platform::Kits::Consent
