// The product's own web addresses, shared by the main window's links and the About window.
#pragma once

inline constexpr const char* kHomePage = "https://vorcasta.example.org/";
inline constexpr const char* kDonationPage = "https://vorcasta.example.org/donate";
