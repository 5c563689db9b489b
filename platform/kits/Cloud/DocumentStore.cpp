/*
 * Lets callers step from the store to collections and documents, and passes their reads, writes
 * and listeners to a shared backend. A path is a list of ids in which collections and documents
 * alternate, and the reference constructors check its length, so a reference cannot be made over a
 * path of the other kind. Stepping to a child builds a new path and reference without asking the
 * backend for data. A listener on one document can be served by a listener on its collection, with
 * the other documents' changes filtered out.
 */
#include "platform/kits/Cloud/DocumentStore.h"

#include "platform/core/Exceptions.h"

namespace Qor::Platform::Kits::Cloud {

namespace {

// Text joins the ids with '/', so an id holding one would read as two segments, and an empty id
// would vanish between separators.
void CheckSegment(const std::string& id) {
    if (id.empty() || id.find('/') != std::string::npos)
        throw ArgumentException("Invalid document path segment '" + id + "'", "path");
}

}  // namespace

DocumentPath::DocumentPath(std::vector<std::string> ids) : segments(std::move(ids)) {
    for (const auto& id : segments) CheckSegment(id);
}

// Works on a copy, so this path stays as it was: "users/u1" with "runs" gives "users/u1/runs".
DocumentPath DocumentPath::Child(std::string id) const {
    CheckSegment(id);
    DocumentPath child = *this;
    child.segments.push_back(std::move(id));
    return child;
}

DocumentPath DocumentPath::Parent() const {
    DocumentPath parent = *this;
    // The parent of an empty path is again an empty path; the guard is needed because pop_back on
    // an empty vector is undefined.
    if (!parent.segments.empty()) parent.segments.pop_back();
    return parent;
}

std::string DocumentPath::Text() const {
    std::string text;
    for (const auto& id : segments) {
        // Testing the text for emptiness finds the first id reliably because the ids themselves
        // are never empty.
        if (!text.empty()) text += '/';
        text += id;
    }
    return text;
}

const CloudFields& DocumentSnapshot::ToDictionary() const {
    // Static because a reference is returned: the empty map must outlive the call when the
    // snapshot has no fields.
    static const CloudFields none;
    return fields ? *fields : none;
}

// A missing document, a missing field and a null field all give no value. A text comes back
// without quotes and other kinds as JSON, so integer 5 and text "5" both give "5".
std::optional<std::string> DocumentSnapshot::GetText(std::string_view field) const {
    if (!fields) return std::nullopt;
    const auto* value = fields->Find(field);
    if (!value || value->IsNull()) return std::nullopt;
    if (value->IsText()) return value->AsText();
    return ToJson(*value);
}

DocumentReference::DocumentReference(std::shared_ptr<IDocumentBackend> backend, DocumentPath path)
    : backend(std::move(backend)), path(std::move(path)) {
    // Here `path` alone would name the constructor's parameter, which has already been moved from,
    // so the check must read the member through `this`.
    if (!this->path.IsDocument())
        throw ArgumentException("A document path has an even number of ids", "path");
}

CollectionReference DocumentReference::Collection(std::string id) const {
    // One more id makes the even length odd, which is what the collection's constructor requires.
    return CollectionReference(backend, path.Child(std::move(id)));
}

Tasks::Task<DocumentSnapshot> DocumentReference::GetSnapshotAsync() const {
    return backend->GetDocument(path);
}

Tasks::Task<void> DocumentReference::SetAsync(CloudFields fields) const {
    return backend->SetDocument(path, std::move(fields));
}

Tasks::Task<void> DocumentReference::UpdateAsync(std::vector<FieldUpdate> updates) const {
    return backend->UpdateDocument(path, std::move(updates));
}

// Makes one update per top-level field, in the map's order; a nested map travels whole as the
// value of its field. An empty map still reaches the backend, with an empty list.
Tasks::Task<void> DocumentReference::UpdateAsync(const CloudFields& values) const {
    std::vector<FieldUpdate> updates;
    updates.reserve(values.Count());
    for (const auto& [name, value] : values) updates.push_back(FieldUpdate::Set(name, value));
    return backend->UpdateDocument(path, std::move(updates));
}

Tasks::Task<void> DocumentReference::DeleteAsync() const { return backend->DeleteDocument(path); }

CollectionReference::CollectionReference(std::shared_ptr<IDocumentBackend> backend,
                                         DocumentPath path)
    : backend(std::move(backend)), path(std::move(path)) {
    if (!this->path.IsCollection())
        throw ArgumentException("A collection path has an odd number of ids", "path");
}

DocumentReference CollectionReference::Document(std::string id) const {
    return DocumentReference(backend, path.Child(std::move(id)));
}

Tasks::Task<CollectionSnapshot> CollectionReference::GetSnapshotAsync() const {
    return backend->GetCollection(path);
}

// The returned callback owns its copies of the path and the handler, so it can outlive this call.
// Of changes to a, b and a again, a listener on a gets one snapshot with both of its changes in
// order; a snapshot without any for a is not passed on.
std::function<void(const QuerySnapshot&)> OnlyDocument(
    DocumentPath document, std::function<void(const QuerySnapshot&)> onSnapshot) {
    return [document = std::move(document),
            onSnapshot = std::move(onSnapshot)](const QuerySnapshot& snapshot) {
        QuerySnapshot own;
        for (const auto& change : snapshot.Changes)
            if (change.Document.Path() == document) own.Changes.push_back(change);
        if (!own.Changes.empty() && onSnapshot) onSnapshot(own);
    };
}

ListenerRegistration IDocumentBackend::ListenDocument(
    DocumentPath document, std::function<void(const QuerySnapshot&)> onSnapshot,
    std::function<void(std::exception_ptr)> onError) {
    // Taken in a statement of its own because the order in which arguments are evaluated is not
    // fixed: within the call below, the path could be moved from before Parent reads it.
    DocumentPath collection = document.Parent();
    return Listen(std::move(collection), OnlyDocument(std::move(document), std::move(onSnapshot)),
                  std::move(onError));
}

ListenerRegistration DocumentReference::Listen(
    std::function<void(const QuerySnapshot&)> onSnapshot,
    std::function<void(std::exception_ptr)> onError) const {
    return backend->ListenDocument(path, std::move(onSnapshot), std::move(onError));
}

ListenerRegistration CollectionReference::Listen(
    std::function<void(const QuerySnapshot&)> onSnapshot,
    std::function<void(std::exception_ptr)> onError) const {
    return backend->Listen(path, std::move(onSnapshot), std::move(onError));
}

DocumentStore::DocumentStore(std::shared_ptr<IDocumentBackend> backend)
    : backend(std::move(backend)) {
    // Checks the member, since the parameter of the same name is empty after the move. References
    // reached through the store therefore start with a backend.
    if (!this->backend) throw ArgumentNullException("backend");
}

CollectionReference DocumentStore::Collection(std::string id) const {
    // The id is a single segment, so a '/' in it throws; nested collections are reached step by
    // step through Document and Collection.
    return CollectionReference(backend, DocumentPath({std::move(id)}));
}

}  // namespace Qor::Platform::Kits::Cloud
