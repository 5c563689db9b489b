/*
 * Checks the readable type names, the exception classes with their helpers, and the log capture.
 * The parts build on each other: Describe puts type names and messages into one line, and the log
 * tests pass in exceptions held as std::exception_ptr. The expected texts are exact, so a change
 * of wording or of namespace breaks them.
 */
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/TypeName.h"
#include "tests/support/Assertions.h"

namespace Qor::Tests {
// These sample types sit in nested namespaces and a template, so a name has separators and an
// argument to convert.
struct Foo {};
namespace Inner {
template <class T>
struct Box {};
}  // namespace Inner
}  // namespace Qor::Tests

namespace Qor::Platform {
namespace {

TEST(TypeName, IsDottedFullName) {
    EXPECT_EQ(TypeName<Qor::Tests::Foo>(), "Qor.Tests.Foo");
    EXPECT_EQ(TypeName<Qor::Tests::Inner::Box<Qor::Tests::Foo>>(),
              "Qor.Tests.Inner.Box<Qor.Tests.Foo>");
    EXPECT_EQ(TypeName<int>(), "int");
    // The const and the reference are dropped, so a type has one name however it is passed.
    EXPECT_EQ(TypeName<const Qor::Tests::Foo&>(), "Qor.Tests.Foo");
}

TEST(TypeName, OfObjectIsDynamicType) {
    // The static type of the reference is Exception, so only a lookup at run time can give the
    // derived name.
    InvalidOperationException error("x");
    const Exception& base = error;
    EXPECT_EQ(TypeNameOf(base), "Qor.Platform.InvalidOperationException");
}

TEST(Exceptions, CarryMessageParameterAndInner) {
    auto inner = std::make_exception_ptr(FormatException("bad digits"));
    ArgumentException error("Data string cannot be null or empty.", "data", inner);
    EXPECT_STREQ(error.what(), "Data string cannot be null or empty.");
    EXPECT_EQ(error.ParamName(), "data");
    EXPECT_EQ(MessageOf(error.InnerException()), "bad digits");
    // The thrown type is derived from the expected one, so this also fixes the inheritance that
    // handlers for ArgumentException rely on.
    EXPECT_THROW_MESSAGE(throw ArgumentNullException("key"), ArgumentException,
                         "Value cannot be null.");
}

TEST(Exceptions, AggregateKeepsOrder) {
    AggregateException error({std::make_exception_ptr(KeyNotFoundException("a")),
                              std::make_exception_ptr(InvalidCastException("b"))});
    ASSERT_EQ(error.InnerExceptions().size(), 2u);
    EXPECT_EQ(MessageOf(error.InnerExceptions()[1]), "b");
    // The single inner exception of an aggregate is the first in its list, so the order given to
    // the constructor matters.
    EXPECT_EQ(MessageOf(error.InnerException()), "a");
    EXPECT_STREQ(error.what(), "One or more errors occurred.");
}

TEST(Exceptions, DescribeFollowsInnerChain) {
    auto inner = std::make_exception_ptr(std::runtime_error("disk"));
    auto outer =
        std::make_exception_ptr(InvalidOperationException("Error disposing Qor.Tests.Foo", inner));
    // The outermost error comes first, and standard library exceptions are named in the same
    // dotted style.
    EXPECT_EQ(Describe(outer),
              "Qor.Platform.InvalidOperationException: Error disposing Qor.Tests.Foo ---> "
              "std.runtime_error: disk");
}

TEST(Exceptions, AFailedCastNamesBothTypes) {
    EXPECT_THROW_MESSAGE(throw UnableToCast(TypeName<Qor::Tests::Foo>(), "int"),
                         InvalidCastException,
                         "Unable to cast object of type 'Qor.Tests.Foo' to type 'int'.");
    EXPECT_THROW_MESSAGE(throw UnableToCast("", "Qor.Tests.Foo"), InvalidCastException,
                         "Unable to cast object of type '' to type 'Qor.Tests.Foo'.");
}

TEST(Exceptions, HoldsErrorTellsTheKindWithoutRethrowing) {
    // Matching follows the rules of a catch clause: a base class matches its derived types, but
    // not the reverse.
    const auto notFound = std::make_exception_ptr(FileNotFoundException("/tmp/x"));
    EXPECT_TRUE(HoldsError<FileNotFoundException>(notFound));
    EXPECT_TRUE(HoldsError<IOException>(notFound));
    EXPECT_TRUE(HoldsError<std::exception>(notFound));
    EXPECT_FALSE(HoldsError<OperationCanceledException>(notFound));
    EXPECT_FALSE(HoldsError<IOException>(std::make_exception_ptr(Exception("x"))));
    // Exception is not the root of everything thrown. Standard library errors match only through
    // std::exception, and an empty pointer matches nothing.
    EXPECT_FALSE(HoldsError<Exception>(std::make_exception_ptr(std::runtime_error("disk"))));
    EXPECT_FALSE(HoldsError<Exception>(nullptr));
    std::exception_ptr caught;
    // A pointer taken inside a handler must give the same answers as one from make_exception_ptr.
    try {
        throw OperationCanceledException();
    } catch (...) {
        caught = std::current_exception();
    }
    EXPECT_TRUE(HoldsError<OperationCanceledException>(caught));
    EXPECT_TRUE(HoldsError<Exception>(caught));
}

TEST(Exceptions, FileNotFoundIsIOError) {
    EXPECT_THROW_MESSAGE(throw FileNotFoundException("/tmp/x"), IOException,
                         "Could not find file '/tmp/x'.");
}

TEST(Log, CaptureSeesLinesInOrder) {
    // The capture has to exist before the first line is logged for it to see them all.
    LogCapture capture;
    Log::Information("Bootstrapper X starting");
    Log::Warning("Bootstrapping failed: ");
    Log::Exception(std::make_exception_ptr(InvalidOperationException("boom")));
    // Each line is the level followed by the text. For an exception that text is the bare message,
    // without its type.
    EXPECT_EQ(capture.Lines(),
              (std::vector<std::string>{"information: Bootstrapper X starting",
                                        "warning: Bootstrapping failed: ", "exception: boom"}));
    // Messages filters by level and leaves the level prefix out.
    EXPECT_EQ(capture.Messages(LogLevel::Warning),
              std::vector<std::string>{"Bootstrapping failed: "});
    capture.Clear();
    EXPECT_TRUE(capture.Entries().empty());
}

}  // namespace
}  // namespace Qor::Platform
