import { renderHook, waitFor } from '@testing-library/react';
import { StrictMode } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Activity } from '../../engine/activities/activity';
import { addDays } from '../../engine/dates/dates';
import { steadyRunFit } from '../../engine/files/fixtures/fitBuilder';
import { parseActivityFile } from '../../engine/files/parse';
import { runOn } from '../../engine/hr/hrFixtures';
import { type ActivityMetrics, computeActivityMetrics } from '../../engine/metrics/activityMetrics';
import type { StoredMetrics } from '../../engine/types';
import type { ActivityMetricsState } from '../../engine/viewInputs';
import { useActivityMetrics } from './useActivityMetrics';

const runFile = steadyRunFit(300);
const runMetrics = JSON.parse(JSON.stringify(computeActivityMetrics(await parseActivityFile(runFile))));
const storedJson = JSON.stringify({ ...runMetrics, distanceM: 1234 });
const today = '2026-03-02';

/** The native core behind the `ipc` scheme: stored rows, files, failing commands and file reads held back. */
function fakeCore(setup: { stored?: StoredMetrics[]; files?: Record<string, Uint8Array> }) {
  const core = {
    stored: [...(setup.stored ?? [])],
    files: new Map(Object.entries(setup.files ?? {})),
    /** Command names, or "command id" for one activity, that answer an error. */
    failing: new Set<string>(),
    held: new Map<string, Promise<void>>(),
    calls: [] as string[],
    hold(id: string): () => void {
      let release = () => {};
      core.held.set(id, new Promise<void>((resolve) => (release = resolve)));
      return release;
    },
  };
  const json = (value: unknown) => new Response(JSON.stringify(value), { status: 200, headers: { 'content-type': 'application/json' } });
  vi.stubGlobal('fetch', async (url: string, init: RequestInit) => {
    const command = url.replace('ipc://localhost/', '');
    const args = JSON.parse(String(init.body)) as { id?: string; activityId?: string; version?: number; json?: string };
    const id = args.id ?? args.activityId;
    core.calls.push(id === undefined ? command : `${command} ${id}`);
    if (id !== undefined) await core.held.get(id);
    if (core.failing.has(command) || core.failing.has(`${command} ${id}`)) {
      return new Response(JSON.stringify(`${command} failed`), { status: 400 });
    }
    if (command === 'list_activity_metrics') return json(core.stored);
    if (command === 'list_activity_file_ids') return json([...core.files.keys()]);
    if (command === 'read_activity_file') {
      return new Response(new Uint8Array(core.files.get(id as string) ?? []), { status: 200, headers: { 'content-type': 'application/octet-stream' } });
    }
    if (command === 'save_activity_metrics') {
      core.stored = [...core.stored.filter((row) => row.activityId !== id), { activityId: id as string, version: args.version as number, json: args.json as string }];
      return json(null);
    }
    return new Response(JSON.stringify(`unknown command ${command}`), { status: 400 });
  });
  return core;
}

interface HookInputs {
  activities: readonly Activity[] | null;
  windowDays?: number;
}

/** Renders the hook and keeps every state it handed out, in order. */
function renderMetrics(
  activities: readonly Activity[] | null,
  options: { windowDays?: number; strict?: boolean; stored?: ReadonlyMap<string, ActivityMetrics> } = {},
) {
  const states: ActivityMetricsState[] = [];
  const view = renderHook<{ state: ActivityMetricsState }, HookInputs>(
    ({ activities, windowDays }: HookInputs) => {
      const shown = useActivityMetrics(activities, today, windowDays, options.stored);
      if (states.at(-1) !== shown.state) states.push(shown.state);
      return shown;
    },
    { initialProps: { activities, windowDays: options.windowDays }, wrapper: options.strict ? StrictMode : undefined },
  );
  return { ...view, states, pendings: () => states.map((s) => s.pending) };
}

const files = (ids: string[]) => Object.fromEntries(ids.map((id) => [id, runFile]));
const reads = (calls: string[]) => calls.filter((call) => call.startsWith('read_activity_file')).map((call) => call.split(' ')[1]);
const lastPass = (calls: string[]) => calls.slice(calls.lastIndexOf('list_activity_metrics'));

afterEach(() => vi.unstubAllGlobals());

describe('useActivityMetrics', () => {
  it('measures the window’s runs with a file and no current metrics, newest first, and saves each', async () => {
    const from = addDays(today, -460);
    const activities = [
      runOn('2026-03-01', { id: 'stored' }),
      runOn('2026-02-26', { id: 'bad-json' }),
      runOn('2026-02-27', { id: 'old-version' }),
      runOn('2026-02-28', { id: 'fresh' }),
      runOn('2026-02-25', { id: 'ride', sport: 'ride' }),
      runOn('2026-02-24', { id: 'no-file' }),
      runOn(from, { id: 'window-start' }),
      runOn(addDays(from, -1), { id: 'too-old' }),
      runOn(addDays(from, -1), { id: 'too-old-stored' }),
    ];
    const core = fakeCore({
      stored: [
        { activityId: 'stored', version: 2, json: storedJson },
        { activityId: 'old-version', version: 1, json: storedJson },
        { activityId: 'bad-json', version: 2, json: '{"durationS":' },
        { activityId: 'too-old-stored', version: 2, json: storedJson },
      ],
      files: files(['stored', 'bad-json', 'old-version', 'fresh', 'ride', 'window-start', 'too-old', 'too-old-stored']),
    });
    const { result, pendings } = renderMetrics(activities, { windowDays: 460 });

    await waitFor(() => expect(result.current.state.metrics.size).toBe(6));
    expect(reads(core.calls)).toEqual(['fresh', 'old-version', 'bad-json', 'window-start']);
    expect(core.stored.filter((row) => row.version === 2).map((row) => row.activityId).sort()).toEqual(
      ['bad-json', 'fresh', 'old-version', 'stored', 'too-old-stored', 'window-start'],
    );
    expect(result.current.state.metrics.get('fresh')).toEqual(runMetrics);
    expect(result.current.state.metrics.get('stored')?.distanceM).toBe(1234);
    expect(pendings()).toEqual([0, 4, 0]);
  });

  it('shows the metrics read with the activities from their first render, until the pass hands out its own', async () => {
    const activities = [runOn('2026-03-01', { id: 'stored' })];
    const core = fakeCore({ stored: [{ activityId: 'stored', version: 2, json: storedJson }] });
    const stored = new Map([['stored', JSON.parse(storedJson) as ActivityMetrics]]);
    const { result, states } = renderMetrics(activities, { stored });

    expect(states[0].metrics).toBe(stored);
    await waitFor(() => expect(core.calls).toContain('list_activity_file_ids'));
    expect(result.current.state.metrics.get('stored')?.distanceM).toBe(1234);
  });

  it('leaves a run it cannot read, parse or save without metrics, and tries it again on the next pass', async () => {
    const activities = ['2026-03-01', '2026-02-28', '2026-02-27', '2026-02-26'].map((date) => runOn(date));
    const [unreadable, unparsable, unsaved, fine] = activities.map((a) => a.id);
    const core = fakeCore({ files: { ...files([unreadable, unsaved, fine]), [unparsable]: new Uint8Array([1, 2, 3]) } });
    core.failing.add(`read_activity_file ${unreadable}`).add(`save_activity_metrics ${unsaved}`);
    const { result, rerender, pendings } = renderMetrics(activities);

    await waitFor(() => expect(pendings()).toEqual([0, 4, 0]));
    expect([...result.current.state.metrics.keys()]).toEqual([fine]);
    expect(core.stored.map((row) => row.activityId)).toEqual([fine]);

    core.failing.clear();
    rerender({ activities: [...activities] });
    await waitFor(() => expect(pendings()).toEqual([0, 4, 0, 3, 0]));
    expect([...result.current.state.metrics.keys()].sort()).toEqual([fine, unreadable, unsaved].sort());
    expect(reads(lastPass(core.calls))).toEqual([unreadable, unparsable, unsaved]);
  });

  it('keeps its state when a list fails, and runs the next pass', async () => {
    const activities = [runOn('2026-03-01')];
    const core = fakeCore({ files: files([activities[0].id]) });
    core.failing.add('list_activity_file_ids');
    const { result, rerender, states } = renderMetrics(activities);

    await waitFor(() => expect(core.calls).toContain('list_activity_file_ids'));
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(states).toHaveLength(1);

    core.failing.clear();
    rerender({ activities: [...activities] });
    await waitFor(() => expect(result.current.state.metrics.size).toBe(1));
    expect(result.current.state.pending).toBe(0);
  });

  it('waits for activities before a pass, and hands out no new state for a pass that finds nothing', async () => {
    const core = fakeCore({});
    const { rerender, states } = renderMetrics(null);
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(core.calls).toEqual([]);

    rerender({ activities: [] });
    await waitFor(() => expect(core.calls).toEqual(['list_activity_metrics', 'list_activity_file_ids']));
    await new Promise((resolve) => setTimeout(resolve, 20));
    // Nothing that reads the metrics has to be worked out again for an empty pass.
    expect(states).toHaveLength(1);
  });

  it('follows a pass cancelled by new activities with a fresh pass for them', async () => {
    const activities = ['2026-03-01', '2026-02-28', '2026-02-27'].map((date) => runOn(date));
    const added = runOn('2026-02-20');
    const ids = [...activities, added].map((a) => a.id);
    const core = fakeCore({ files: files(ids) });
    const release = core.hold(ids[0]);
    const { result, rerender } = renderMetrics(activities);

    await waitFor(() => expect(core.calls).toContain(`read_activity_file ${ids[0]}`));
    rerender({ activities: [...activities, added] });
    release();

    await waitFor(() => expect(result.current.state.metrics.size).toBe(ids.length));
    const measured = (some: string[]) => some.flatMap((id) => [`read_activity_file ${id}`, `save_activity_metrics ${id}`]);
    expect(core.calls).toEqual([
      'list_activity_metrics',
      'list_activity_file_ids',
      ...measured(ids.slice(0, 1)),
      'list_activity_metrics',
      'list_activity_file_ids',
      ...measured(ids.slice(1)),
    ]);
    expect(result.current.state.pending).toBe(0);
  });

  it('finishes the current run when it goes away, and starts nothing more', async () => {
    const activities = ['2026-03-01', '2026-02-28'].map((date) => runOn(date));
    const core = fakeCore({ files: files(activities.map((a) => a.id)) });
    const release = core.hold(activities[0].id);
    const { unmount } = renderMetrics(activities);

    await waitFor(() => expect(core.calls).toContain(`read_activity_file ${activities[0].id}`));
    unmount();
    release();
    await waitFor(() => expect(core.calls).toContain(`save_activity_metrics ${activities[0].id}`));
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(core.calls.slice(2)).toEqual([`read_activity_file ${activities[0].id}`, `save_activity_metrics ${activities[0].id}`]);
  });

  it('measures each run once under strict mode’s double effects', async () => {
    const activities = ['2026-03-01', '2026-02-28'].map((date) => runOn(date));
    const core = fakeCore({ files: files(activities.map((a) => a.id)) });
    const { result } = renderMetrics(activities, { strict: true });

    await waitFor(() => expect(result.current.state.metrics.size).toBe(2));
    expect(reads(core.calls)).toEqual(activities.map((a) => a.id));
    expect(result.current.state.pending).toBe(0);
  });
});
