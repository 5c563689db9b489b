/*
 * Draws the debug menu in immediate mode, so the whole window is rebuilt from the current state on
 * each frame. The panel callback fetches the installed menu, offers to load its scene while it is
 * closed, and otherwise draws the time, inventory and system sections. Character buffers in
 * DebugMenu hold the player's typing between frames; they are filled from the controls once per
 * opening, and a button copies its buffer back before acting. Button actions run through Act,
 * which turns an exception into the failure text shown at the bottom.
 */
#include "project/DebugMenuOverlay/DebugMenuWindow.h"

#if QOR_DEBUG_MENU
#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <string_view>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/sdl/DeveloperOverlay.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Task.h"
#include "project/Domain/Constants/SceneIds.h"

namespace Qor::Falvenor::DebugControls {
namespace {

// Text longer than N - 1 characters is cut to leave room for the terminator that ImGui's text
// fields need: a buffer of 4 keeps "123" of "12345". N must be at least 1.
template <std::size_t N>
void Fill(std::array<char, N>& buffer, std::string_view text) {
    const std::size_t size = std::min(text.size(), N - 1);
    std::memcpy(buffer.data(), text.data(), size);
    buffer[size] = '\0';
}

// Rethrowing is the way to get at the type behind an exception_ptr. Platform::Exception is tried
// first so that its own Message() is preferred over what().
std::string MessageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Platform::Exception& failure) {
        return failure.Message();
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
        return "unknown error";
    }
}

// Runs one action of the menu; its failure is shown in the window and logged.
template <class Action>
void Act(DebugMenu& menu, Action&& action) {
    // Cleared before the action, not after, so that an action can report a refusal by setting
    // lastFailure itself without throwing.
    menu.lastFailure.clear();
    try {
        action();
    } catch (...) {
        menu.lastFailure = MessageOf(std::current_exception());
        Platform::Log::Exception(std::current_exception(), "debug menu");
    }
}

// OnEnable must run first because it rewrites the strings copied here. The flag is set last, so if
// something throws, the next draw tries again.
void Enable(DebugMenu& menu) {
    menu.time->OnEnable();
    Fill(menu.hours, menu.time->debugHoursInput);
    Fill(menu.timeScale, menu.time->debugTimeScaleInput);
    Fill(menu.amount, menu.inventory->amount);
    menu.enabled = true;
}

void DrawTime(DebugMenu& menu) {
    ImGui::TextUnformatted("Time");
    ImGui::Separator();
    const std::string now = menu.time->TimeText();
    ImGui::TextUnformatted(now.c_str());
    ImGui::SetNextItemWidth(120);
    // The part after ## is an id that ImGui does not display, which keeps the two unlabelled
    // fields apart.
    ImGui::InputText("##hours", menu.hours.data(), menu.hours.size());
    ImGui::SameLine();
    if (ImGui::Button("Skip hours and quit")) {
        Act(menu, [&] {
            menu.time->debugHoursInput = menu.hours.data();
            if (!menu.time->ApplyDebugHours())
                menu.lastFailure = "The hours are not a whole number";
        });
    }
    ImGui::SetNextItemWidth(120);
    ImGui::InputText("##scale", menu.timeScale.data(), menu.timeScale.size());
    ImGui::SameLine();
    if (ImGui::Button("Apply time scale")) {
        Act(menu, [&] {
            menu.time->debugTimeScaleInput = menu.timeScale.data();
            // The applied value may have been clamped, so the field is refilled from the rewritten
            // text. After a failed parse the typed text stays for correction.
            if (menu.time->ApplyDebugTimeScale())
                Fill(menu.timeScale, menu.time->debugTimeScaleInput);
            else
                menu.lastFailure = "The time scale is not a number";
        });
    }
    ImGui::Text("Time scale %.2f (0 to %.0f)", static_cast<double>(menu.time->TimeScale()),
                static_cast<double>(DebugMenuTime::MaxTimeScale));
}

void DrawInventory(DebugMenu& menu) {
    ImGui::Spacing();
    ImGui::TextUnformatted("Inventory");
    ImGui::Separator();
    ImGui::SetNextItemWidth(160);
    ImGui::InputText("Amount", menu.amount.data(), menu.amount.size());
    for (const std::string& id : menu.inventory->itemIds) {
        // Each row has buttons with the same labels, "Add" and "Remove"; the item id on the ID
        // stack keeps ImGui from confusing them. Each PushID needs its PopID at the end of the
        // row.
        ImGui::PushID(id.c_str());
        const std::string held = menu.inventory->Inventory()->GetItem(id)->Amount().ToString();
        ImGui::Text("%-16s %s", id.c_str(), held.c_str());
        ImGui::SameLine(250);
        if (ImGui::Button("Add")) {
            Act(menu, [&] {
                menu.inventory->amount = menu.amount.data();
                menu.inventory->AddItem(id);
            });
        }
        ImGui::SameLine();
        if (ImGui::Button("Remove")) {
            Act(menu, [&] {
                menu.inventory->amount = menu.amount.data();
                // A false result is a refusal rather than an exception, so the message is set
                // here.
                if (!menu.inventory->RemoveItem(id)) menu.lastFailure = "Not enough " + id;
            });
        }
        ImGui::PopID();
    }
}

void DrawSystem(DebugMenu& menu) {
    ImGui::Spacing();
    ImGui::TextUnformatted("System");
    ImGui::Separator();
    if (menu.system->HasCloud()) {
        bool offline = menu.system->IsCloudOffline();
        // The checkbox changes a local copy. The real state is read again on the next frame, so a
        // switch that throws does not leave the box showing a state that was not set.
        if (ImGui::Checkbox("Local cloud offline", &offline))
            Act(menu, [&] { menu.system->SetCloudOffline(offline); });
    } else {
        ImGui::TextDisabled("No local cloud in this run");
    }
    // The combo index is cast to and from LogLevel, so these names must stand in the order of the
    // enum's values.
    static constexpr const char* Levels[] = {"Information", "Warning", "Error", "Exception"};
    int level = static_cast<int>(DebugMenuSystem::LogLevel());
    ImGui::SetNextItemWidth(160);
    if (ImGui::Combo("Log level", &level, Levels, 4))
        DebugMenuSystem::SetLogLevel(static_cast<Platform::LogLevel>(level));
    if (ImGui::Button("Reset player")) {
        // The reset waits for the end of the frame, so the drawing code starts the task and goes
        // on without awaiting it.
        Act(menu, [&] { Platform::Tasks::Forget(menu.system->ResetPlayer(false)); });
    }
    ImGui::SameLine();
    if (ImGui::Button("Reset player and sign out")) {
        Act(menu, [&] { Platform::Tasks::Forget(menu.system->ResetPlayer(true)); });
    }
    if (ImGui::Button("Close menu")) {
        Act(menu, [&] { menu.system->DisableDebugMenu(); });
    }
    ImGui::SameLine();
    if (ImGui::Button("Quit")) {
        Act(menu, [&] { menu.system->Quit(); });
    }
}

}  // namespace

void DrawDebugMenu(DebugMenu& menu) {
    // Big enough for every section without scrolling, the first time the menu shows.
    if (!menu.sized) {
        ImGui::SetWindowSize(ImVec2(440, 400), ImGuiCond_Always);
        menu.sized = true;
    }
    // True on the first draw after each opening, because the panel clears the flag while the scene
    // is closed. Later frames skip it, which keeps typed text from being overwritten.
    if (!menu.enabled) Enable(menu);
    DrawTime(menu);
    DrawInventory(menu);
    DrawSystem(menu);
    // Checked after the sections, so a failure from this frame's click is already visible in the
    // same frame.
    if (!menu.lastFailure.empty()) {
        ImGui::Spacing();
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.45f, 0.4f, 1.0f));
        // The message goes through "%s" so that a percent sign in it is not read as a format.
        ImGui::TextWrapped("%s", menu.lastFailure.c_str());
        ImGui::PopStyleColor();
    }
}

void AddDebugMenuPanel(Platform::Sdl::DeveloperOverlay& overlay,
                       std::function<std::shared_ptr<DebugMenu>()> current) {
    overlay.AddPanel("Debug menu", [current = std::move(current)] {
        // An empty function counts as no menu. The local shared_ptr keeps the menu alive until
        // this draw ends, whatever the action does.
        const std::shared_ptr<DebugMenu> menu = current ? current() : nullptr;
        if (!menu) {
            ImGui::TextDisabled("The debug menu is not installed in this run");
            return;
        }
        if (!menu->IsOpen()) {
            menu->enabled = false;
            if (ImGui::Button("Open the debug menu (s_DebugMenu)")) {
                Act(*menu, [&] {
                    Platform::Tasks::Forget(
                        menu->engine->Get().LoadAdditive(std::string(SceneIds::DebugMenu)));
                });
            }
            return;
        }
        DrawDebugMenu(*menu);
    });
}

}  // namespace Qor::Falvenor::DebugControls
#endif
