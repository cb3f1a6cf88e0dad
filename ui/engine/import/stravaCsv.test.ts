import { describe, expect, it } from 'vitest';
import { activitiesCsv } from './fixtures/activitiesCsv';
import { parseStravaCsv, readStravaCsv } from './stravaCsv';

describe('parseStravaCsv', () => {
  it('reads every field from its column', () => {
    const csv = activitiesCsv([
      {
        id: ' 123 ', name: '"Tempo", hard', type: 'Trail Run', elapsedS: '3,700', movingS: '3600', distanceKm: '10.01',
        distanceM: '10012.4', maxHr: '', laterMaxHr: '181', effort: '88', commute: 'false', laterCommute: 'true',
        filename: ' activities/123.fit.gz ', avgHr: '152.5', avgSpeed: '2.78', elevation: '120', cadence: '84', calories: '700',
      },
    ]);
    expect(parseStravaCsv(csv)).toEqual([
      {
        activityId: '123',
        start: new Date('2024-03-05T06:12:34Z'),
        name: '"Tempo", hard',
        sportType: 'TrailRun',
        elapsedS: 3700,
        movingS: 3600,
        distanceM: 10012.4,
        elevationGainM: 120,
        avgHr: 152.5,
        maxHr: 181,
        avgSpeedMps: 2.78,
        avgCadence: 84,
        calories: 700,
        relativeEffort: 88,
        commute: true,
        filename: 'activities/123.fit.gz',
      },
    ]);
  });

  it.each([
    ['E-Bike Ride', 'EBikeRide'],
    ['Virtual Ride', 'VirtualRide'],
    ['', 'Workout'],
  ])('activity type %j becomes %s', (type, sportType) => {
    expect(parseStravaCsv(activitiesCsv([{ id: '1', type }]))[0].sportType).toBe(sportType);
  });

  it('takes no distance from a lone Distance column, and fills blanks with defaults', () => {
    const csv = 'Activity ID,Activity Date,Activity Type,Distance,Activity Name\n7,2024-03-05 06:00:00,Run,10.5,  \n';
    expect(parseStravaCsv(csv)[0]).toMatchObject({ distanceM: null, name: 'Activity', filename: null, commute: false, movingS: null });
  });

  it('reads CR LF files like LF files and skips rows without an id, counting them', () => {
    const rows = [{ id: '1' }, { id: ' ' }, { id: '2' }];
    expect(parseStravaCsv(activitiesCsv(rows, '\r\n'))).toEqual(parseStravaCsv(activitiesCsv(rows)));
    expect(parseStravaCsv(activitiesCsv(rows)).map((r) => r.activityId)).toEqual(['1', '2']);
    expect(readStravaCsv(activitiesCsv(rows)).withoutId).toBe(1);
  });

  it('refuses a file without the key columns and gives nothing for an empty file', () => {
    expect(() => parseStravaCsv('Activity ID,Activity Date\n1,x\n')).toThrow(
      "activities.csv doesn't look like a Strava export (no Activity ID / Activity Date / Activity Type columns)",
    );
    expect(parseStravaCsv('')).toEqual([]);
  });

  it('uses Workout when the type column is missing from a row', () => {
    const csv = 'Activity ID,Activity Date,Activity Type\n5,2024-03-05 06:00:00\n';
    expect(parseStravaCsv(csv)[0].sportType).toBe('Workout');
  });

  it('reads a header that repeats one column name twenty thousand times', () => {
    const repeats = 20_000;
    const header = ['Activity ID', 'Activity Date', 'Activity Type', ...Array(repeats).fill('Commute')].join(',');
    const commuteLast = ['1', '2024-03-05 06:00:00', 'Ride', ...Array(repeats - 1).fill(''), 'true'].join(',');
    const noCommute = ['2', '2024-03-06 06:00:00', 'Ride'].join(',');
    const rows = parseStravaCsv(`${header}\n${commuteLast}\n${noCommute}\n`);
    expect(rows.map((r) => [r.activityId, r.commute])).toEqual([
      ['1', true],
      ['2', false],
    ]);
  });
});
