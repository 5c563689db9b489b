/*
 * Adds the position of a table cell to errors raised while the cell is read. A catch block calls
 * RethrowAt, which builds the position text with CellOrigin::Where and passes it to
 * RethrowWithLocation. That throws an object that is both the original kind of error and a
 * TableCellLocation, so existing handlers still match and LocationOf can find the position later.
 * Both rethrow functions need an error that is being handled, since a bare throw without one ends
 * the program.
 */
#include "common/CSVParsing/TableCells.h"

#include "platform/core/Exceptions.h"

namespace Qor::Parsing {

namespace {

template <class E>
class LocatedTableError final : public E, public TableCellLocation {
public:
    LocatedTableError(const E& error, std::string where)
        : E(error), TableCellLocation(std::move(where)) {}
};

template <class E>
[[noreturn]] void ThrowLocated(const E& error, std::string where) {
    throw LocatedTableError<E>(error, std::move(where));
}

}  // namespace

std::string ToLowerName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

CellOrigin CellOrigin::Offset(std::size_t rowOffset) const {
    if (!source) return {};
    return CellOrigin(source, firstRow + static_cast<std::int32_t>(rowOffset), prefix);
}

CellOrigin CellOrigin::WithPrefix(std::string_view more) const {
    if (!source) return {};
    return CellOrigin(source, firstRow, prefix + std::string(more));
}

std::string CellOrigin::Where(std::string_view column, std::size_t rowOffset) const {
    if (!source) return {};
    std::string where =
        source->file + ":" + std::to_string(firstRow + static_cast<std::int64_t>(rowOffset));
    if (!column.empty()) {
        // Under the prefix "level." the field "x" is looked up as "level.x"; a name the file lacks
        // leaves the text at file and line.
        if (const std::int32_t* number = source->columnNumbers.Find(prefix + std::string(column)))
            where += ":" + std::to_string(*number);
    }
    return where;
}

const TableCellLocation* LocationOf(const std::exception& error) noexcept {
    // The two bases of a located error are unrelated, so only a dynamic cast can cross from one to
    // the other.
    return dynamic_cast<const TableCellLocation*>(&error);
}

void RethrowAt(const CellOrigin& origin, std::string_view column, std::size_t rowOffset) {
    if (!origin.IsKnown()) throw;
    RethrowWithLocation(origin.Where(column, rowOffset));
}

void RethrowWithLocation(std::string where) {
    try {
        // Throwing again lets the handlers below sort the error by its real type. The first match
        // wins, so a kind must stand before any base of it, and Platform::Exception comes last. An
        // error that matches none, such as std::bad_alloc, leaves unchanged.
        throw;
    } catch (const TableCellLocation&) {
        throw;  // located where it was first raised
    } catch (const Platform::ArgumentOutOfRangeException& error) {
        ThrowLocated(error, std::move(where));
    } catch (const Platform::ArgumentNullException& error) {
        ThrowLocated(error, std::move(where));
    } catch (const Platform::ArgumentException& error) {
        ThrowLocated(error, std::move(where));
    } catch (const Platform::FormatException& error) {
        ThrowLocated(error, std::move(where));
    } catch (const Platform::KeyNotFoundException& error) {
        ThrowLocated(error, std::move(where));
    } catch (const Platform::IndexOutOfRangeException& error) {
        ThrowLocated(error, std::move(where));
    } catch (const Platform::InvalidCastException& error) {
        ThrowLocated(error, std::move(where));
    } catch (const Platform::OverflowException& error) {
        ThrowLocated(error, std::move(where));
    } catch (const Platform::InvalidOperationException& error) {
        ThrowLocated(error, std::move(where));
    } catch (const Platform::Exception& error) {
        ThrowLocated(error, std::move(where));
    }
}

}  // namespace Qor::Parsing
