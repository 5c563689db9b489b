#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/ServerMessages/IServerMessage.h"
#include "platform/kits/Cloud/CloudValue.h"
#include "platform/rx/ReactiveDictionary.h"

namespace Qor::ServerMessages {

template <class T = void>
class ServerMessageChannel;

// The messages of one registered type, as the inbox places documents into them.
template <>
class ServerMessageChannel<void> {
public:
    virtual ~ServerMessageChannel() = default;
    virtual void Add(const std::string& id,
                     const Platform::Kits::Cloud::CloudFields& dictionary) = 0;
    virtual void Delete(const std::string& id) = 0;
    virtual void Update(const std::string& id,
                        const Platform::Kits::Cloud::CloudFields& dictionary) = 0;
    // Deletes every message (into the pool).
    virtual void Clear() = 0;
};

// The messages of type T by id, with a pool of objects for reuse.
//   Add: a pooled object (or a new T) parses the document and is added under its Id; an id that
//        is there is an Update.
//   Update: the held object parses the document again in place (the dictionary raises no event);
//        an id that is not there is an Add.
//   Delete: the held object goes to the pool and its id leaves the dictionary; an unknown id is
//        ignored.
template <class T>
class ServerMessageChannel final : public ServerMessageChannel<void> {
public:
    using Dictionary = Platform::Rx::IReadOnlyReactiveDictionary<std::string, std::shared_ptr<T>>;

    Dictionary& Messages() { return messages; }
    std::size_t PoolCount() const noexcept { return messagePool.size(); }

    void Add(const std::string& id, const Platform::Kits::Cloud::CloudFields& dictionary) override {
        if (messages.ContainsKey(id)) {
            Update(id, dictionary);
            return;
        }
        std::shared_ptr<T> message;
        if (messagePool.empty()) {
            message = std::make_shared<T>();
        } else {
            message = std::move(messagePool.back());
            messagePool.pop_back();
        }
        message->Parse(id, dictionary);
        auto key = message->Id();
        messages.Add(std::move(key), std::move(message));
    }

    void Update(const std::string& id,
                const Platform::Kits::Cloud::CloudFields& dictionary) override {
        if (!messages.ContainsKey(id)) {
            Add(id, dictionary);
            return;
        }
        messages.At(id)->Parse(id, dictionary);
    }

    void Delete(const std::string& id) override {
        if (!messages.ContainsKey(id)) return;
        messagePool.push_back(messages.At(id));
        messages.Remove(id);
    }

    void Clear() override {
        while (messages.Count() > 0) Delete(messages.Items().KeyAt(0));
    }

private:
    Platform::Rx::ReactiveDictionary<std::string, std::shared_ptr<T>> messages;
    std::vector<std::shared_ptr<T>> messagePool;
};

}  // namespace Qor::ServerMessages
