#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kits/Cloud/CloudValue.h"
#include "platform/tasks/Task.h"

namespace Qor::Platform::Kits::Cloud {

// A path of a document store: collection id, document id, sub-collection id, ... Every id is a
// non-empty text without "/"; anything else is an ArgumentException "Invalid document path
// segment '<id>'" when the path is made. The text form joins the ids with "/".
class DocumentPath {
public:
    DocumentPath() = default;
    explicit DocumentPath(std::vector<std::string> segments);

    DocumentPath Child(std::string id) const;
    DocumentPath Parent() const;
    const std::vector<std::string>& Segments() const noexcept { return segments; }
    // A document's path has an even number of ids, a collection's an odd number.
    bool IsDocument() const noexcept { return !segments.empty() && segments.size() % 2 == 0; }
    bool IsCollection() const noexcept { return segments.size() % 2 == 1; }
    const std::string& LastId() const { return segments.back(); }
    std::string Text() const;

    friend bool operator==(const DocumentPath&, const DocumentPath&) = default;

private:
    std::vector<std::string> segments;
};

// One document as read: its id, whether it exists, and its fields (empty when it does not).
class DocumentSnapshot {
public:
    DocumentSnapshot() = default;
    DocumentSnapshot(DocumentPath path, std::optional<CloudFields> fields)
        : path(std::move(path)), fields(std::move(fields)) {}

    const std::string& Id() const { return path.LastId(); }
    const DocumentPath& Path() const noexcept { return path; }
    bool Exists() const noexcept { return fields.has_value(); }
    // All fields; an empty map when the document does not exist.
    const CloudFields& ToDictionary() const;
    // One field as text: the text itself, a number or flag in its JSON spelling, none when the
    // field is missing or null.
    std::optional<std::string> GetText(std::string_view field) const;

private:
    DocumentPath path;
    std::optional<CloudFields> fields;
};

enum class DocumentChangeType { Added, Modified, Removed };

struct DocumentChange {
    DocumentChangeType ChangeType;
    DocumentSnapshot Document;  // the document after the change (before it, for a removal)
};

// What a listener receives: the changes since its previous snapshot, in the order they were
// made. The first snapshot lists every document of the collection as added, by document id.
struct QuerySnapshot {
    std::vector<DocumentChange> Changes;
};

// A collection listener's callback that passes on only the changes of `document` to
// `onSnapshot`, and nothing when a snapshot holds none.
std::function<void(const QuerySnapshot&)> OnlyDocument(
    DocumentPath document, std::function<void(const QuerySnapshot&)> onSnapshot);

// The documents of a collection, by document id.
struct CollectionSnapshot {
    std::vector<DocumentSnapshot> Documents;
};

// One named field of an update: a new value, or a union / removal of list elements (a union
// appends each element the list lacks; a removal takes out every equal element; a field that is
// not a list counts as an empty one).
struct FieldUpdate {
    enum class Kind { Set, ArrayUnion, ArrayRemove };
    std::string Field;
    Kind Operation = Kind::Set;
    CloudValue Value;

    static FieldUpdate Set(std::string field, CloudValue value) {
        return {std::move(field), Kind::Set, std::move(value)};
    }
    static FieldUpdate ArrayUnion(std::string field, CloudArray elements) {
        return {std::move(field), Kind::ArrayUnion, CloudValue(std::move(elements))};
    }
    static FieldUpdate ArrayRemove(std::string field, CloudArray elements) {
        return {std::move(field), Kind::ArrayRemove, CloudValue(std::move(elements))};
    }
};

// A listener's handle. Stop ends delivery at once (a snapshot already posted is not delivered);
// it is idempotent, and the handle may outlive the store.
class ListenerRegistration {
public:
    ListenerRegistration() = default;
    explicit ListenerRegistration(std::function<void()> stop) : stop(std::move(stop)) {}
    void Stop() {
        auto call = std::move(stop);
        stop = nullptr;
        if (call) call();
    }
    bool IsActive() const noexcept { return static_cast<bool>(stop); }

private:
    std::function<void()> stop;
};

// What stands behind the references: the local cloud, or a test's script. Every operation takes
// its data when called; awaitables resume on the main thread. Failures are errors, the store's
// own being DocumentStoreException.
class IDocumentBackend {
public:
    virtual ~IDocumentBackend() = default;
    virtual Tasks::Task<DocumentSnapshot> GetDocument(DocumentPath document) = 0;
    virtual Tasks::Task<CollectionSnapshot> GetCollection(DocumentPath collection) = 0;
    virtual Tasks::Task<void> SetDocument(DocumentPath document, CloudFields fields) = 0;
    virtual Tasks::Task<void> UpdateDocument(DocumentPath document,
                                             std::vector<FieldUpdate> updates) = 0;
    virtual Tasks::Task<void> DeleteDocument(DocumentPath document) = 0;
    // Snapshots arrive on a later frame, on the main thread; a refused listen reports its error
    // to `onError` (or the log when none is given) and delivers nothing.
    virtual ListenerRegistration Listen(DocumentPath collection,
                                        std::function<void(const QuerySnapshot&)> onSnapshot,
                                        std::function<void(std::exception_ptr)> onError) = 0;
    // As Listen, for one document: only that document's changes are delivered (a snapshot
    // without any is not), and access is that of reading the document. By default a listener on
    // its collection whose snapshots are filtered.
    virtual ListenerRegistration ListenDocument(
        DocumentPath document, std::function<void(const QuerySnapshot&)> onSnapshot,
        std::function<void(std::exception_ptr)> onError);
};

class CollectionReference;

class DocumentReference {
public:
    DocumentReference(std::shared_ptr<IDocumentBackend> backend, DocumentPath path);

    const std::string& Id() const { return path.LastId(); }
    const DocumentPath& Path() const noexcept { return path; }
    CollectionReference Collection(std::string id) const;

    Tasks::Task<DocumentSnapshot> GetSnapshotAsync() const;
    Tasks::Task<void> SetAsync(CloudFields fields) const;
    Tasks::Task<void> UpdateAsync(std::vector<FieldUpdate> updates) const;
    // Field updates with plain values.
    Tasks::Task<void> UpdateAsync(const CloudFields& values) const;
    Tasks::Task<void> DeleteAsync() const;
    // The snapshots of this document (IDocumentBackend::ListenDocument).
    ListenerRegistration Listen(std::function<void(const QuerySnapshot&)> onSnapshot,
                                std::function<void(std::exception_ptr)> onError = {}) const;

private:
    std::shared_ptr<IDocumentBackend> backend;
    DocumentPath path;
};

class CollectionReference {
public:
    CollectionReference(std::shared_ptr<IDocumentBackend> backend, DocumentPath path);

    const std::string& Id() const { return path.LastId(); }
    const DocumentPath& Path() const noexcept { return path; }
    DocumentReference Document(std::string id) const;

    Tasks::Task<CollectionSnapshot> GetSnapshotAsync() const;
    ListenerRegistration Listen(std::function<void(const QuerySnapshot&)> onSnapshot,
                                std::function<void(std::exception_ptr)> onError = {}) const;

private:
    std::shared_ptr<IDocumentBackend> backend;
    DocumentPath path;
};

// The document store as a feature holds it: collections by id over one backend.
class DocumentStore {
public:
    explicit DocumentStore(std::shared_ptr<IDocumentBackend> backend);
    CollectionReference Collection(std::string id) const;
    const std::shared_ptr<IDocumentBackend>& Backend() const noexcept { return backend; }

private:
    std::shared_ptr<IDocumentBackend> backend;
};

}  // namespace Qor::Platform::Kits::Cloud
