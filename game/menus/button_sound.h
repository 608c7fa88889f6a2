// The click every menu button makes.
#pragma once

void PlayButtonSound();
