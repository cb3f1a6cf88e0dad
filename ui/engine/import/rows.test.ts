import { describe, expect, it } from 'vitest';
import type { FileSummary } from '../files/types';
import { activityRowFromFile, stravaRowFromCsv } from './rows';
import type { StravaCsvRow } from './stravaCsv';

function csvRow(fields: Partial<StravaCsvRow> = {}): StravaCsvRow {
  return {
    activityId: '42', start: new Date('2024-03-05T06:12:34Z'), name: 'Lunch Run', sportType: 'Run',
    elapsedS: null, movingS: null, distanceM: null, elevationGainM: null, avgHr: null, maxHr: null, avgSpeedMps: null,
    avgCadence: null, calories: null, relativeEffort: null, commute: false, filename: null, ...fields,
  };
}

const summary: FileSummary = {
  startLocal: '2024-03-05T07:12:34', sportType: 'Run', distanceM: 10012.4, movingTimeS: 3000, elapsedTimeS: 3100,
  elevationGainM: 40, avgHr: 150, maxHr: 170, avgCadence: 86, avgSpeedMps: 3.34,
};

describe('stravaRowFromCsv', () => {
  it('fills what the CSV lacks from the file and takes the local start from the file', () => {
    expect(stravaRowFromCsv(csvRow({ avgHr: 149, relativeEffort: 30, calories: 600 }), summary)).toEqual({
      id: 'strava:42',
      start_local: '2024-03-05T07:12:34',
      sport_type: 'Run',
      name: 'Lunch Run',
      distance_m: 10012.4,
      moving_time_s: 3000,
      elapsed_time_s: 3100,
      elevation_gain_m: 40,
      avg_speed_mps: 10012.4 / 3000,
      max_speed_mps: null,
      avg_cadence: 86,
      relative_effort: 30,
      calories: 600,
      is_commute: false,
      is_trainer: false,
      avg_hr: 149,
      max_hr: 170,
      source: 'strava-export',
    });
  });

  it('keeps the CSV values over the file values', () => {
    const row = stravaRowFromCsv(csvRow({ distanceM: 10000, movingS: 2900, elapsedS: 3000, avgSpeedMps: 3.5 }), summary);
    expect(row).toMatchObject({ distance_m: 10000, moving_time_s: 2900, elapsed_time_s: 3000, avg_speed_mps: 3.5 });
  });

  it('uses the CSV start in the machine time zone without a file, and the elapsed time as moving time', () => {
    const row = stravaRowFromCsv(csvRow({ elapsedS: 1800, sportType: 'VirtualRide', commute: true }));
    expect(row).toMatchObject({ moving_time_s: 1800, elapsed_time_s: 1800, is_trainer: true, is_commute: true, distance_m: null, avg_speed_mps: null });
    expect(row?.start_local).toMatch(/^2024-03-0[45]T\d\d:12:34$/);
  });

  it('skips a row without any start', () => {
    expect(stravaRowFromCsv(csvRow({ start: null }))).toBeNull();
  });
});

describe('activityRowFromFile', () => {
  it('builds the whole row from the summary with a stable id', () => {
    expect(activityRowFromFile({ ...summary, startLocal: '2024-03-05T07:12:00', sportType: 'VirtualRun' }, 'Treadmill')).toEqual({
      id: 'file:20240305T071200-10012',
      start_local: '2024-03-05T07:12:00',
      sport_type: 'VirtualRun',
      name: 'Treadmill',
      distance_m: 10012.4,
      moving_time_s: 3000,
      elapsed_time_s: 3100,
      elevation_gain_m: 40,
      avg_speed_mps: 3.34,
      max_speed_mps: null,
      avg_cadence: 86,
      relative_effort: null,
      calories: null,
      is_commute: false,
      is_trainer: true,
      avg_hr: 150,
      max_hr: 170,
      source: 'file',
    });
    expect(activityRowFromFile({ ...summary, distanceM: null }, 'x').id).toBe('file:20240305T071234-0');
  });
  it('leaves out of its row alone a value JSON cannot carry and a heart rate of 0', () => {
    const row = activityRowFromFile({ ...summary, avgHr: Infinity, maxHr: 0, avgCadence: NaN }, 'Damaged');
    expect(row).toMatchObject({ avg_hr: null, max_hr: null, avg_cadence: null, distance_m: 10012.4, moving_time_s: 3000 });
    const fromCsv = stravaRowFromCsv(csvRow({ avgHr: 0, maxHr: 0 }), { ...summary, elevationGainM: -Infinity });
    expect(fromCsv).toMatchObject({ avg_hr: null, max_hr: null, elevation_gain_m: null, distance_m: 10012.4 });
  });

  // The import refuses such a row by name; nothing is changed into another value on the way.
  it('keeps a value beyond the bounds as it came', () => {
    expect(stravaRowFromCsv(csvRow({ avgHr: 900, relativeEffort: 1e6 }))).toMatchObject({ avg_hr: 900, relative_effort: 1e6 });
  });
});
