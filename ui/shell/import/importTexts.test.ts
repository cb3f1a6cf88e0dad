import { describe, expect, it } from 'vitest';
import type { ImportResult } from '../../engine/import/pipelines';
import { importProgressText, importSummaryText } from './importTexts';

const result = (fields: Partial<ImportResult>): ImportResult => ({
  read: 3, inserted: 3, updated: 0, duplicates: 0, files: 3, errors: [], totalInDb: 40, skipped: 0, ...fields,
});

describe('importSummaryText', () => {
  it.each([
    [{}, '3 activities read: 3 new, 0 updated; 3 activity files kept for analysis. 40 activities in total.'],
    [
      { read: 5, inserted: 1, updated: 1, duplicates: 2, skipped: 1 },
      '5 activities read: 1 new, 1 updated, 2 already there (e.g. from Garmin), 1 unreadable; 3 activity files kept for analysis. 40 activities in total.',
    ],
    [
      { errors: ['run.fit: not a FIT file'] },
      "3 activities read: 3 new, 0 updated; 3 activity files kept for analysis. 40 activities in total. Some files couldn't be read:",
    ],
    [{ read: 1, inserted: 1, files: 1, totalInDb: 1 }, '1 activity read: 1 new, 0 updated; 1 activity file kept for analysis. 1 activity in total.'],
    [{ read: 0, inserted: 0, files: 0, totalInDb: 0 }, '0 activities read: 0 new, 0 updated; 0 activity files kept for analysis. 0 activities in total.'],
  ])('%o', (fields, text) => {
    expect(importSummaryText(result(fields))).toBe(text);
  });
});

describe('importProgressText', () => {
  it.each([
    [{ done: 0, total: 0 }, 'Importing…'],
    [{ done: 20, total: 57 }, 'Importing 20 / 57'],
  ])('%o', (progress, text) => {
    expect(importProgressText(progress)).toBe(text);
  });
});
