#pragma once
// The name a house ad shows for a promoted app: its name from the new-game popup's lists when the
// configuration gives one for that package id, else a readable form of the id's last part
// ("com.rampriders.monstertruck" -> "Monstertruck").
#include <string>

std::string promoAppName(const std::string& packageId);
