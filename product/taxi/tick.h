#pragma once
// The host drives the job through these two listeners: onFrame on every host
// frame, onGameStart whenever a game starts or a saved game is loaded.
void onFrame();
void onGameStart();
