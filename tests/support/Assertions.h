/*
 * Turns what a piece of code throws into something a test can compare. The macro runs its
 * statement once and records a non-fatal failure for a wrong text, another std::exception or no
 * throw at all, so the test goes on after it. The template hands its finding back as a string,
 * which leaves the comparison and the failure message to the caller.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Exceptions.h"

// Expects `statement` to throw `Kind` whose what() is exactly `text`.
#define EXPECT_THROW_MESSAGE(statement, Kind, text)                                        \
    do {                                                                                   \
        bool qorThrown = false;                                                            \
        try {                                                                              \
            statement;                                                                     \
        } catch (const Kind& qorError) {                                                   \
            qorThrown = true;                                                              \
            EXPECT_EQ(std::string(qorError.what()), std::string(text));                    \
        } catch (const std::exception& qorOther) {                                         \
            qorThrown = true;                                                              \
            ADD_FAILURE() << "Expected " #Kind ", got another error: " << qorOther.what(); \
        }                                                                                  \
        if (!qorThrown) ADD_FAILURE() << "Expected " #Kind " from " #statement;            \
    } while (false)

// The parameter named by the ArgumentNullException that `make` throws, or "none" when it throws
// none (any other error propagates).
template <class Make>
std::string NullArgumentOf(Make make) {
    try {
        // Whatever make returns is dropped; the call matters just for what it throws.
        make();
    } catch (const Qor::Platform::ArgumentNullException& error) {
        return error.ParamName();
    }
    // Reached when make returned normally, so a parameter that is itself named "none" would look
    // the same as no throw.
    return "none";
}
