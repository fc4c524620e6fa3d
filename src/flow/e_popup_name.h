#pragma once

/// Kind of the open popup; NONE while no popup is open. Never persisted.
enum class EPopupName { NONE = 0, END_GAME, PAUSE, REVIVE, NOTIFICATION, SUPPORT, UNLOCK_SKIN, REFFIL_ITEM_SUPPORT };
