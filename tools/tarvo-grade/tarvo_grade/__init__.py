"""Grades folders of student submissions with tarvo-run."""
