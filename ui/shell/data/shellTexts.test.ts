import { describe, expect, it } from 'vitest';
import { makeActivity } from '../../engine/activities/activityFixtures';
import type { ImportSummary, SyncSummary } from '../../engine/commands/commandTypes';
import { activitySpanText, leftOutText, snapshotStatusText, syncStatusText } from './shellTexts';

const sync = (fields: Partial<SyncSummary>): SyncSummary => ({
  fetched: 14,
  inserted: 2,
  updated: 3,
  stravaMerged: 0,
  totalInDb: 812,
  healthDays: 0,
  healthError: null,
  skipped: [],
  ...fields,
});

const snapshot = (fields: Partial<ImportSummary>): ImportSummary => ({
  read: 120,
  inserted: 100,
  updated: 20,
  invalid: 0,
  errors: [],
  total_in_db: 900,
  ...fields,
});

describe('status texts', () => {
  it.each<[Partial<SyncSummary>, string]>([
    [{}, 'Garmin: 14 activities checked, 2 new, 3 updated. 812 in total.'],
    [{ stravaMerged: 4, healthDays: 14 }, 'Garmin: 14 activities checked, 2 new, 3 updated, 4 Strava activities merged with their Garmin twin. 812 in total. Health data: 14 days.'],
    [{ fetched: 1, stravaMerged: 1, healthDays: 1 }, 'Garmin: 1 activity checked, 2 new, 3 updated, 1 Strava activity merged with its Garmin twin. 812 in total. Health data: 1 day.'],
    [{ healthError: 'HTTP 429' }, 'Garmin: 14 activities checked, 2 new, 3 updated. 812 in total. Health data could not be fetched: HTTP 429'],
    [{ skipped: ['activity 7: average heart rate 900 bpm is outside 0 – 250 bpm'] }, 'Garmin: 14 activities checked, 2 new, 3 updated, 1 left out (activity 7: average heart rate 900 bpm is outside 0 – 250 bpm). 812 in total.'],
    [{ stravaMerged: 1, skipped: ['an activity without a usable id', 'activity 8: no start date and time from 1900 to 2099', 'activity 9: distance -1 m is outside 0 – 5000000 m'] }, 'Garmin: 14 activities checked, 2 new, 3 updated, 1 Strava activity merged with its Garmin twin, 3 left out (an activity without a usable id; and 2 more). 812 in total.'],
  ])('sync %j', (fields, text) => expect(syncStatusText(sync(fields))).toBe(text));

  it.each<[Partial<ImportSummary>, string]>([
    [{}, 'Imported 120 activities: 100 new, 20 updated. 900 in total.'],
    [{ invalid: 3 }, 'Imported 120 activities: 100 new, 20 updated, 3 invalid lines skipped. 900 in total.'],
    [{ read: 1, invalid: 1 }, 'Imported 1 activity: 100 new, 20 updated, 1 invalid line skipped. 900 in total.'],
  ])('snapshot %j', (fields, text) => expect(snapshotStatusText(snapshot(fields))).toBe(text));

  it.each([
    [{ race: 1 }, '1 race could not be read and is left out.'],
    [{ activity: 2 }, '2 activities could not be read and are left out.'],
    [{ healthDay: 1, activity: 1 }, '1 activity and 1 health day could not be read and are left out.'],
    [
      { ignoredFinding: 1, weekEdit: 2, test: 1, goal: 1, block: 3, commute: 1, race: 0 },
      '1 goal, 3 training blocks, 1 commute setting, 2 week edits, 1 fitness test and 1 ignored finding could not be read and are left out.',
    ],
  ])('left out %j', (leftOut, text) => expect(leftOutText(leftOut)).toBe(text));
});

describe('activitySpanText', () => {
  const run = (startLocal: string, source?: string) => makeActivity({ startLocal, ...(source ? { source } : {}) });

  it.each([
    [[run('2024-09-01T07:00:00'), run('2026-03-02T18:30:00')], '2 activities from 1 Sept 2024 to 2 Mar 2026'],
    [[run('2026-03-02T07:00:00', 'garmin')], '1 activity from 2 Mar 2026 to 2 Mar 2026 · activity data: Garmin Connect'],
    [[], ''],
  ])('%#', (activities, text) => expect(activitySpanText(activities)).toBe(text));
});
