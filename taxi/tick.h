#pragma once
// The host drives the job through these two listeners: onFrame on every host
// frame, onGameStart whenever a game starts or a saved game is loaded.
void onFrame();
void onGameStart();

// True when the player's ped drives one of the taxi models; remembers the
// answer for the vehicle so that the driver and model are asked once.
bool isDrivingTaxi();
// Creates the passenger group and makes the job active.
void startJob();
// The prompt shown while the job runs and the player is out of the taxi.
void outOfTaxiFrame();
