#include "common/Notifications/INotificationSettingsController.h"
