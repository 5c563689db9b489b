/*
 * Keeps a table of notifications by id and a list of channels in memory, and mirrors both to one
 * JSON file. The constructor loads the file; afterwards each method that changes the table or the
 * channels rewrites the whole file through Save, which also records whether the write worked. Time
 * moves entries on only in Load and Poll: both mark due entries as delivered, but only Poll tells
 * the listeners. The owner therefore has to call Poll regularly for notifications to appear.
 */
#include "platform/kits/Notifications/LocalNotificationScheduler.h"

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"

namespace Qor::Platform::Kits::Notifications {
namespace {

using Json = nlohmann::json;
constexpr int FileVersion = 1;

// The instant is stored as UTC ticks and the offset separately, so that loading restores the same
// local time as well as the same moment.
Json ToJson(const ScheduledNotification& entry) {
    const auto& n = entry.Notification;
    return Json{{"id", entry.Id},
                {"channel", entry.ChannelId},
                {"title", n.Title},
                {"text", n.Text},
                {"fireUtcTicks", n.FireTime.UtcTicks()},
                {"offsetMinutes", n.FireTime.OffsetMinutes()},
                {"smallIcon", n.SmallIcon},
                {"largeIcon", n.LargeIcon},
                {"delivered", entry.Delivered}};
}

// A missing field or one of the wrong type throws here, and Load then treats the whole file as
// damaged instead of skipping the one entry.
ScheduledNotification EntryFromJson(const Json& json) {
    ScheduledNotification entry;
    entry.Id = json.at("id").get<std::int32_t>();
    entry.ChannelId = json.at("channel").get<std::string>();
    entry.Notification.Title = json.at("title").get<std::string>();
    entry.Notification.Text = json.at("text").get<std::string>();
    // With offsetMinutes 120, for example, the stored UTC instant is shown again at two hours
    // ahead of UTC.
    entry.Notification.FireTime =
        DateTimeOffset::FromUtcTicks(json.at("fireUtcTicks").get<std::int64_t>(),
                                     TimeSpan::FromMinutes(json.at("offsetMinutes").get<int>()));
    entry.Notification.SmallIcon = json.at("smallIcon").get<std::string>();
    entry.Notification.LargeIcon = json.at("largeIcon").get<std::string>();
    entry.Delivered = json.at("delivered").get<bool>();
    return entry;
}

}  // namespace

LocalNotificationScheduler::LocalNotificationScheduler(Services::Files files,
                                                       std::filesystem::path file, Clock clock)
    : files(std::move(files)), file(std::move(file)), clock(std::move(clock)) {
    if (!this->clock) throw ArgumentNullException("clock");
    Load();
}

// Runs once, from the constructor, after the clock has been checked, because the last step needs
// the current time. A missing file simply leaves the scheduler empty.
void LocalNotificationScheduler::Load() {
    std::optional<std::string> text;
    std::string reason;
    try {
        text = files.TryReadAllText(file);
        if (!text) return;
        const Json json = Json::parse(*text);
        if (!json.is_object() || json.at("version").get<int>() != FileVersion) {
            throw InvalidOperationException("unknown file version");
        }
        // Channels and entries are built in locals and moved into the members only after all of
        // them have parsed, so a bad last entry cannot leave half a table behind.
        std::vector<NotificationChannel> loadedChannels;
        for (const auto& c : json.at("channels")) {
            loadedChannels.push_back(
                {c.at("id").get<std::string>(), c.at("name").get<std::string>(),
                 c.at("description").get<std::string>(), c.at("importance").get<std::int32_t>()});
        }
        std::map<std::int32_t, ScheduledNotification> loaded;
        for (const auto& e : json.at("entries")) {
            auto entry = EntryFromJson(e);
            const auto id = entry.Id;
            // If the file lists an id twice, the later entry wins.
            loaded[id] = std::move(entry);
        }
        channels = std::move(loadedChannels);
        entries = std::move(loaded);
    } catch (const std::exception& error) {
        // An empty text here means the read itself threw; once text is set, the exception came
        // from parsing or from the version check.
        if (!text) {
            // The file exists but cannot be read: nothing to keep aside.
            Log::Error("Notification schedule '" + file.string() +
                       "' could not be read: " + error.what());
            return;
        }
        reason = error.what();
    }
    if (!reason.empty()) {
        // The damaged file is renamed before any Save can write to the same path, which keeps its
        // content for inspection. If the rename fails, the scheduler still starts empty and the
        // next successful save replaces the file.
        std::filesystem::path aside = file;
        aside += ".corrupt";
        try {
            files.FileSystem()->Rename(file, aside);
            Log::Warning("Notification schedule '" + file.string() +
                         "' is damaged and was kept aside as '" + aside.string() + "': " + reason);
        } catch (const std::exception& error) {
            Log::Warning("Notification schedule '" + file.string() +
                         "' is damaged and could not be kept aside as '" + aside.string() + "' (" +
                         error.what() + "): " + reason);
        }
        return;
    }
    // Entries whose time passed while the game was closed count as delivered.
    const auto now = clock();
    // The file is rewritten only if at least one entry was overdue, so an ordinary start causes no
    // write.
    bool changed = false;
    for (auto& [id, entry] : entries) {
        if (!entry.Delivered && entry.Notification.FireTime <= now) {
            entry.Delivered = true;
            changed = true;
        }
    }
    if (changed) Save();
}

// Does not throw when the write fails: the change stays in memory and the scheduler reports itself
// unavailable until a later save succeeds.
void LocalNotificationScheduler::Save() {
    Json channelArray = Json::array();
    for (const auto& c : channels) {
        channelArray.push_back({{"id", c.Id},
                                {"name", c.Name},
                                {"description", c.Description},
                                {"importance", c.Importance}});
    }
    Json entryArray = Json::array();
    for (const auto& [id, entry] : entries) entryArray.push_back(ToJson(entry));
    const Json json{{"version", FileVersion}, {"channels", channelArray}, {"entries", entryArray}};
    try {
        // Both calls belong inside the try, since dump throws on text that is not valid UTF-8;
        // such text counts as a failed save.
        files.WriteAllTextAtomic(file, json.dump());
        unavailable = false;
    } catch (const std::exception& error) {
        unavailable = true;
        Log::Error(std::string("Notification schedule could not be saved: ") + error.what());
    }
}

// Called before anything is changed, so an unknown channel leaves the table and the file as they
// were.
void LocalNotificationScheduler::RequireChannel(const std::string& channelId) const {
    const bool known = std::any_of(channels.begin(), channels.end(),
                                   [&](const NotificationChannel& c) { return c.Id == channelId; });
    if (!known) {
        throw ArgumentException("Channel '" + channelId + "' is not registered.", "channelId");
    }
}

// Registering a known id again replaces its details in place and keeps its position in the list.
void LocalNotificationScheduler::RegisterChannel(const NotificationChannel& channel) {
    const auto it = std::find_if(channels.begin(), channels.end(),
                                 [&](const NotificationChannel& c) { return c.Id == channel.Id; });
    if (it != channels.end()) {
        *it = channel;
    } else {
        channels.push_back(channel);
    }
    Save();
}

std::int32_t LocalNotificationScheduler::SendNotification(const LocalNotification& notification,
                                                          const std::string& channelId,
                                                          std::int32_t id) {
    RequireChannel(channelId);
    // The new entry starts undelivered even if it replaces a delivered one, so an id can be used
    // again. A fire time already past is accepted and comes due at the next Poll.
    entries[id] = ScheduledNotification{id, channelId, notification, false};
    Save();
    return id;
}

void LocalNotificationScheduler::UpdateScheduledNotification(std::int32_t id,
                                                             const LocalNotification& notification,
                                                             const std::string& channelId) {
    RequireChannel(channelId);
    const auto it = entries.find(id);
    // A delivered entry is left alone, because changing its time would not make it fire again.
    if (it == entries.end() || it->second.Delivered) return;
    it->second.ChannelId = channelId;
    it->second.Notification = notification;
    Save();
}

NotificationStatus LocalNotificationScheduler::CheckNotificationStatus(std::int32_t id) const {
    // A failed save hides the state of every id, even those still in memory.
    if (unavailable) return NotificationStatus::Unavailable;
    const auto it = entries.find(id);
    if (it == entries.end()) return NotificationStatus::Unknown;
    return it->second.Delivered ? NotificationStatus::Delivered : NotificationStatus::Scheduled;
}

void LocalNotificationScheduler::CancelNotification(std::int32_t id) {
    if (entries.erase(id) > 0) Save();
}

void LocalNotificationScheduler::CancelAllScheduledNotifications() {
    const auto before = entries.size();
    std::erase_if(entries, [](const auto& pair) { return !pair.second.Delivered; });
    // Comparing sizes avoids a write when there was nothing scheduled to remove.
    if (entries.size() != before) Save();
}

void LocalNotificationScheduler::RemoveDisplayedNotification(std::int32_t id) {
    const auto it = entries.find(id);
    if (it == entries.end() || !it->second.Delivered) return;
    entries.erase(it);
    Save();
}

void LocalNotificationScheduler::Poll() {
    const auto now = clock();
    // The pointers refer to elements of the map, which stay in place as long as the entries are
    // not erased; no listener runs while they are in use.
    std::vector<ScheduledNotification*> due;
    for (auto& [id, entry] : entries) {
        if (!entry.Delivered && entry.Notification.FireTime <= now) due.push_back(&entry);
    }
    if (due.empty()) return;
    // Entries are collected in id order and the sort is stable, so equal times stay in id order.
    // With id 1 at 10:05, id 2 at 10:00 and id 3 at 10:05, the order becomes 2, 1, 3.
    std::stable_sort(due.begin(), due.end(), [](const auto* a, const auto* b) {
        return a->Notification.FireTime < b->Notification.FireTime;
    });
    std::vector<ScheduledNotification> delivered;
    for (auto* entry : due) {
        entry->Delivered = true;
        delivered.push_back(*entry);
    }
    // Saving comes before the listeners run, so an entry is already delivered when they hear of
    // it, and a Poll made from inside a listener does not announce it twice.
    Save();
    // Listeners may change the table (remove what they were told of): they get copies, and a
    // copy of the listener list so that they may unsubscribe.
    const auto current = listeners;
    // All listeners hear of one entry, in order of subscription, before the next entry starts. One
    // that is unsubscribed midway is still called for the rest of this round, and one added midway
    // waits for the next Poll.
    for (const auto& entry : delivered) {
        for (const auto& [token, listener] : current) listener(entry);
    }
}

int LocalNotificationScheduler::Subscribe(Listener listener) {
    if (!listener) throw ArgumentNullException("listener");
    // Tokens count up from 1 and are not reused after Unsubscribe, so an old token cannot remove a
    // newer listener.
    const int token = nextToken++;
    listeners.emplace(token, std::move(listener));
    return token;
}

void LocalNotificationScheduler::Unsubscribe(int token) { listeners.erase(token); }

}  // namespace Qor::Platform::Kits::Notifications
