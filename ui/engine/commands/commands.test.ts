import { describe, expect, it } from 'vitest';
import { asBytes, createCommands, type Commands, type Invoke } from './commands';
import type { RecordWrite } from '../edits/planWrites';
import { makeBlock, makePlan, makeRace } from '../plan/fixtures';
import type { ActivityRow, FitnessTest, WeekEdits } from '../types';

interface Call {
  command: string;
  args: Record<string, unknown> | undefined;
}

function fakeCore(answer: (command: string) => unknown = () => null) {
  const calls: Call[] = [];
  const invoke: Invoke = async (command, args) => {
    calls.push({ command, args });
    return answer(command);
  };
  return { calls, commands: createCommands(invoke) };
}

const edits: WeekEdits = { weekStart: '2026-03-02', sessions: {}, added: [] };
const test: FitnessTest = { id: 't1', date: '2026-03-02', distanceM: 5000, durationS: 1200, avgHrLast20: null };
const writes: RecordWrite[] = [{ kind: 'deleteRace', id: 'r1' }, { kind: 'saveBlock', block: makeBlock() }];
const entries = [{ key: 'ref_distance', value: '5K' }, { key: 'ref_time_s', value: '1148' }];
const row: ActivityRow = {
  id: 'strava:1',
  start_local: '2026-03-02T07:00:00',
  sport_type: 'Run',
  name: 'Run',
  distance_m: 10000,
  moving_time_s: 3000,
  elapsed_time_s: null,
  elevation_gain_m: null,
  avg_speed_mps: 3.3,
  max_speed_mps: null,
  avg_cadence: null,
  relative_effort: null,
  calories: null,
  is_commute: null,
  is_trainer: null,
  tags: null,
  source: 'strava-export',
};
const item = { row, file: 'activities/1.fit' };

// Every wrapper: the command it sends and the exact argument object (undefined = no arguments at all).
const table: [string, (c: Commands) => Promise<unknown>, string, Record<string, unknown> | undefined][] = [
  ['listActivities', (c) => c.listActivities(), 'list_activities', undefined],
  ['getSettings', (c) => c.getSettings(), 'get_settings', undefined],
  ['setSetting', (c) => c.setSetting('theme', 'dark'), 'set_setting', { key: 'theme', value: 'dark' }],
  ['setSettings', (c) => c.setSettings(entries), 'set_settings', { settings: entries }],
  ['getPlan', (c) => c.getPlan(), 'get_plan', undefined],
  ['upsertRace', (c) => c.upsertRace(makeRace()), 'upsert_race', { race: makeRace() }],
  ['deleteRace', (c) => c.deleteRace('r1'), 'delete_race', { id: 'r1' }],
  ['upsertGoal', (c) => c.upsertGoal({ kind: 'race', id: 'g', label: 'x', raceId: 'r1', targetTimeS: 9000 }), 'upsert_goal',
    { goal: { kind: 'race', id: 'g', label: 'x', raceId: 'r1', targetTimeS: 9000 } }],
  ['deleteGoal', (c) => c.deleteGoal('g'), 'delete_goal', { id: 'g' }],
  ['upsertBlock', (c) => c.upsertBlock(makeBlock()), 'upsert_block', { block: makeBlock() }],
  ['deleteBlock', (c) => c.deleteBlock('b1'), 'delete_block', { id: 'b1' }],
  ['setCommuteKm', (c) => c.setCommuteKm(40), 'set_commute_km', { km: 40 }],
  ['setCommuteException', (c) => c.setCommuteException('2026-03-02', 12.5), 'set_commute_exception', { weekStart: '2026-03-02', km: 12.5 }],
  ['setCommuteException null', (c) => c.setCommuteException('2026-03-02', null), 'set_commute_exception', { weekStart: '2026-03-02', km: null }],
  ['applyPlanChange', (c) => c.applyPlanChange(writes), 'apply_plan_change', { writes }],
  ['listWeekEdits', (c) => c.listWeekEdits(), 'list_week_edits', undefined],
  ['saveWeekEdits', (c) => c.saveWeekEdits(edits), 'save_week_edits', { edits }],
  ['listFitnessTests', (c) => c.listFitnessTests(), 'list_fitness_tests', undefined],
  ['upsertFitnessTest', (c) => c.upsertFitnessTest(test), 'upsert_fitness_test', { test }],
  ['deleteFitnessTest', (c) => c.deleteFitnessTest('t1'), 'delete_fitness_test', { id: 't1' }],
  ['listIgnoredFindings', (c) => c.listIgnoredFindings(), 'list_ignored_findings', undefined],
  ['setFindingIgnored', (c) => c.setFindingIgnored('volume:2026-03-02', false), 'set_finding_ignored', { findingId: 'volume:2026-03-02', ignored: false }],
  ['listHealth', (c) => c.listHealth('2024-11-01'), 'list_health', { from: '2024-11-01' }],
  ['garminStatus', (c) => c.garminStatus(), 'garmin_status', undefined],
  ['garminSetKey', (c) => c.garminSetKey('k'), 'garmin_set_key', { key: 'k' }],
  ['garminClearKey', (c) => c.garminClearKey(), 'garmin_clear_key', undefined],
  ['garminSync', (c) => c.garminSync(true, '2026-03-02'), 'garmin_sync', { full: true, today: '2026-03-02' }],
  ['garminFilesStatus', (c) => c.garminFilesStatus('2026-03-02'), 'garmin_files_status', { today: '2026-03-02' }],
  ['garminFetchFiles', (c) => c.garminFetchFiles('2026-03-02', 25), 'garmin_fetch_files', { today: '2026-03-02', max: 25 }],
  ['listActivityFileIds', (c) => c.listActivityFileIds(), 'list_activity_file_ids', undefined],
  ['readActivityFile', (c) => c.readActivityFile('garmin:1'), 'read_activity_file', { id: 'garmin:1' }],
  ['listActivityMetrics', (c) => c.listActivityMetrics(), 'list_activity_metrics', undefined],
  ['saveActivityMetrics', (c) => c.saveActivityMetrics('garmin:1', 2, '{}'), 'save_activity_metrics', { activityId: 'garmin:1', version: 2, json: '{}' }],
  ['readStravaExport', (c) => c.readStravaExport('/x.zip'), 'read_strava_export', { path: '/x.zip' }],
  ['readImportFile', (c) => c.readImportFile('/x.zip', 'activities/1.fit'), 'read_import_file', { archive: '/x.zip', entry: 'activities/1.fit' }],
  ['readImportFile without archive', (c) => c.readImportFile(null, '/a.fit'), 'read_import_file', { archive: null, entry: '/a.fit' }],
  ['importActivityItems', (c) => c.importActivityItems(null, [item, { row, file: null }]), 'import_activity_items',
    { archive: null, items: [item, { row, file: null }] }],
  ['importStravaSnapshot', (c) => c.importStravaSnapshot('/s.jsonl'), 'import_strava_snapshot', { path: '/s.jsonl' }],
  ['resetAllData', (c) => c.resetAllData(), 'reset_all_data', undefined],
  ['readShareFile', (c) => c.readShareFile('/p.paceloom'), 'read_share_file', { path: '/p.paceloom' }],
  ['writeShareFile', (c) => c.writeShareFile('/p.paceloom', '{}'), 'write_share_file', { path: '/p.paceloom', contents: '{}' }],
];

function answerFor(command: string): unknown {
  if (command === 'list_activities') return [];
  if (command === 'get_plan') return makePlan();
  if (command === 'read_activity_file' || command === 'read_import_file') return new Uint8Array([1]);
  return null;
}

describe('command wrappers', () => {
  it.each(table)('%s sends its command with exactly its arguments', async (_name, call, command, args) => {
    const { calls, commands } = fakeCore(answerFor);
    await call(commands);
    expect(calls).toEqual([{ command, args }]);
    // JSON must carry the arguments unchanged: no undefined dropped, no NaN turned into null.
    if (args !== undefined) expect(JSON.parse(JSON.stringify(calls[0].args))).toEqual(args);
  });

  it('covers every wrapper', () => {
    const names = new Set(table.map(([name]) => name.split(' ')[0]));
    expect(names).toEqual(new Set(Object.keys(createCommands(async () => null))));
    expect(names.size).toBe(39);
  });

  it('passes the native error text on unchanged', async () => {
    const commands = createCommands(async () => {
      throw 'commute exception must be on a Monday (got 2026-03-03)';
    });
    await expect(commands.setCommuteException('2026-03-03', 5)).rejects.toBe(
      'commute exception must be on a Monday (got 2026-03-03)',
    );
    await expect(commands.readActivityFile('garmin:9')).rejects.toBe('commute exception must be on a Monday (got 2026-03-03)');
  });

  it.each([
    ['commute exception NaN', (c: Commands) => c.setCommuteException('2026-03-02', Number.NaN)],
    ['commute exception Infinity', (c: Commands) => c.setCommuteException('2026-03-02', Infinity)],
    ['commute km NaN', (c: Commands) => c.setCommuteKm(Number.NaN)],
    ['fetch max negative', (c: Commands) => c.garminFetchFiles('2026-03-02', -1)],
    ['fetch max fraction', (c: Commands) => c.garminFetchFiles('2026-03-02', 2.5)],
    ['metrics version fraction', (c: Commands) => c.saveActivityMetrics('a', 1.5, '{}')],
    ['a race result NaN', (c: Commands) => c.upsertRace(makeRace({ resultTimeS: Number.NaN }))],
    ['an override NaN', (c: Commands) => c.upsertBlock(makeBlock({ overrides: { '2': Number.NaN } }))],
    ['a block of a plan change NaN', (c: Commands) => c.applyPlanChange([{ kind: 'saveBlock', block: makeBlock({ peakKm: Number.NaN }) }])],
  ])('refuses a number JSON cannot carry faithfully: %s', async (_name, call) => {
    const { calls, commands } = fakeCore();
    await expect(call(commands)).rejects.toMatch(/must be/);
    expect(calls).toEqual([]);
  });

  it('names the offending value', async () => {
    const { commands } = fakeCore();
    await expect(commands.upsertBlock(makeBlock({ overrides: { '2': Infinity } }))).rejects.toBe(
      'upsert_block: block.overrides.2 must be a number',
    );
    await expect(commands.setCommuteException('2026-03-02', Number.NaN)).rejects.toBe('set_commute_exception: km must be a number');
  });
});

describe('answers', () => {
  it.each([
    ['Uint8Array', new Uint8Array([0x0e, 0x10, 0xff])],
    ['ArrayBuffer', new Uint8Array([0x0e, 0x10, 0xff]).buffer],
    ['byte list', [0x0e, 0x10, 0xff]],
  ])('wraps a raw %s answer as bytes', async (_kind, answer) => {
    const { commands } = fakeCore(() => answer);
    expect(await commands.readActivityFile('garmin:1')).toEqual(new Uint8Array([0x0e, 0x10, 0xff]));
    expect(await commands.readImportFile(null, '/a.fit')).toEqual(new Uint8Array([0x0e, 0x10, 0xff]));
  });

  it.each([[null], ['text'], [[1, 300]], [{}]])('rejects a file answer that is not bytes: %j', (answer) => {
    expect(() => asBytes('read_activity_file', answer)).toThrow();
  });

  it('maps activity rows in order and converts Garmin loads to efforts', async () => {
    const garmin = { ...row, id: 'garmin:2', start_local: '2026-03-03T07:00:00', training_load: 145, source: 'garmin' as const };
    const { commands } = fakeCore(() => [row, garmin]);
    const { activities, leftOut } = await commands.listActivities();
    expect(activities.map((a) => a.id)).toEqual(['strava:1', 'garmin:2']);
    expect(activities[1]).toMatchObject({ relativeEffort: 50, effortSource: 'garmin' });
    expect(leftOut).toBe(0);
  });

  it('leaves out and counts the rows the core could not read and the starts outside the stored range', async () => {
    const at = (id: string, start: string) => ({ ...row, id, start_local: start });
    const rows = [
      at('old', '1899-12-31T23:59:59'),
      at('first', '1900-01-01T00:00:00'),
      null,
      at('year 0', '0000-01-01T00:00:00'),
      at('not a date', 'nan'),
      at('day only', '2026-03-02'),
      at('no month day', '2026-02-30T07:00:00'),
      at('last', '2099-12-31T23:59:59'),
      at('far', '9999-12-31T00:00:00'),
    ];
    const { commands } = fakeCore(() => rows);
    const { activities, leftOut } = await commands.listActivities();
    expect(activities.map((a) => a.id)).toEqual(['first', 'day only', 'last']);
    expect(leftOut).toBe(6);
  });

  it('normalizes the plan', async () => {
    const block = { ...makeBlock(), overrides: undefined as unknown as Record<string, number> };
    const { commands } = fakeCore(() => makePlan({ blocks: [block] }));
    const { plan, unreadable } = await commands.getPlan();
    expect(plan.blocks[0].overrides).toEqual({});
    expect(unreadable).toEqual({ races: 0, goals: 0, blocks: 0, commute: 0 });
  });

  it('takes the counts of unreadable plan rows out of the plan', async () => {
    const counts = { races: 1, goals: 0, blocks: 2, commute: 0 };
    const { commands } = fakeCore(() => ({ ...makePlan(), unreadable: counts }));
    const { plan, unreadable } = await commands.getPlan();
    expect(unreadable).toEqual(counts);
    expect(plan).toEqual(makePlan());
  });
});
