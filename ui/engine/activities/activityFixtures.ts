/** Factories for activity rows and records in tests: plain defaults that a test overrides where it matters. */
import { activityFromRow, type Activity } from './activity';
import type { ActivityRow } from '../types';

export function makeRow(fields: Partial<ActivityRow> = {}): ActivityRow {
  return {
    id: 'strava:1',
    start_local: '2026-03-02T07:00:00',
    sport_type: 'Run',
    name: 'Morning Run',
    distance_m: 10000,
    moving_time_s: 3000,
    elapsed_time_s: 3100,
    elevation_gain_m: 50,
    avg_speed_mps: 3.33,
    max_speed_mps: null,
    avg_cadence: null,
    relative_effort: null,
    calories: null,
    is_commute: null,
    is_trainer: null,
    tags: null,
    ...fields,
  };
}

export function makeActivity(fields: Partial<Activity> = {}): Activity {
  return { ...activityFromRow(makeRow()), ...fields };
}
