"""Stand-in for Maya's Python package: only maya.mel, which runs MEL text against a fake scene."""
