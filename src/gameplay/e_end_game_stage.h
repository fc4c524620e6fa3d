/*
 * Outcome of a level, as handed to ILevelHost::ShowEndGame.
 */
#pragma once

enum class EEndGameStage { WIN = 0, LOSE = 1 };
