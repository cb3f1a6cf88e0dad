import { act, renderHook, waitFor } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { makeBlock, makeRace } from '../../engine/plan/fixtures';
import type { Goal, Plan } from '../../engine/types';
import { commands } from '../../platform/commands';
import { useAppData } from '../data/useAppData';
import { type FakeCore, installFakeCore } from '../../testing/fakeCore';
import { type PlanEditing, usePlanEditing } from './usePlanEditing';

afterEach(() => vi.unstubAllGlobals());

const raceGoal = (id: string, raceId = 'r1'): Goal => ({ kind: 'race', id, label: `Goal ${id}`, raceId, targetTimeS: 11_400 });
const base = makeBlock({ id: 'b1', name: 'Base' });
const storedPlan: Plan = {
  races: [makeRace({ id: 'r1', name: 'Spring Marathon' }), makeRace({ id: 'r0', name: 'Winter 10K', date: '2026-02-01' })],
  goals: [raceGoal('g1'), raceGoal('g0', 'r0'), raceGoal('g2')],
  blocks: [base],
  commute: { kmPerWeek: 40, exceptions: { '2026-03-02': 12 } },
};

function useHarness() {
  const [error, setError] = useState('');
  const store = useAppData(commands, setError);
  const editing = usePlanEditing(store, commands, setError);
  return { error, data: store.data, reloadAll: store.reloadAll, ...editing };
}

async function loaded(core: FakeCore) {
  const hook = renderHook(useHarness);
  await act(() => hook.result.current.reloadAll());
  expect(hook.result.current.data.plan).not.toBeNull();
  core.calls.length = 0;
  return hook;
}

const writes = (core: FakeCore) => core.commands().filter((name) => !/^(get_|list_)/.test(name));

describe('plan editing', () => {
  it('deletes a race with its goals in one undo step, and undo brings back the race and its goals in their places', async () => {
    const core = installFakeCore({ plan: storedPlan });
    const { result } = await loaded(core);
    await act(() => result.current.actions.deleteRace('r1'));
    expect(result.current.data.plan?.goals.map((goal) => goal.id)).toEqual(['g0']);
    expect(core.state.plan.races.map((race) => race.id)).toEqual(['r0']);
    expect(result.current.undoStack).toHaveLength(1);

    await act(() => result.current.undoLast());
    expect(writes(core)).toEqual(['delete_race', 'upsert_race', 'delete_goal', 'upsert_goal', 'upsert_goal', 'upsert_goal']);
    expect(core.state.plan.goals.map((goal) => goal.id)).toEqual(['g1', 'g0', 'g2']);
    expect(result.current.data.plan?.goals.map((goal) => goal.id)).toEqual(['g1', 'g0', 'g2']);
    expect(result.current.data.plan?.races.map((race) => race.id).sort()).toEqual(['r0', 'r1']);
    expect(result.current.undoStack).toHaveLength(0);
  });

  it('undoes a plan part that added a race, a goal and two blocks: the goal, the blocks, then the race', async () => {
    const core = installFakeCore({ plan: { ...storedPlan, races: [], goals: [] } });
    const { result } = await loaded(core);
    const race = makeRace({ id: 'r2', name: 'Autumn Half', date: '2026-10-04' });
    const goal = raceGoal('g3', 'r2');
    const blocks = [makeBlock({ id: 'b2', startWeek: '2026-06-01' }), makeBlock({ id: 'b3', startWeek: '2026-08-03' })];
    const before = { races: [], goals: [], blocks: [] };
    await act(() => result.current.actions.replacePart(before, { races: [race], goals: [goal], blocks }, 'Plan for Autumn Half'));
    expect(writes(core)).toEqual(['upsert_race', 'upsert_goal', 'upsert_block', 'upsert_block']);
    core.calls.length = 0;
    await act(() => result.current.undoLast());
    expect(core.calls.map((call) => `${call.command} ${String(call.args.id)}`)).toEqual([
      'delete_goal g3',
      'delete_block b2',
      'delete_block b3',
      'delete_race r2',
    ]);
    expect(core.state.plan.blocks.map((block) => block.id)).toEqual(['b1']);
    expect(result.current.data.plan?.races).toEqual([]);
  });

  it('records nothing and sends nothing for an unchanged block or an unknown deletion', async () => {
    const core = installFakeCore({ plan: storedPlan });
    const { result } = await loaded(core);
    await act(() => result.current.actions.saveBlock({ ...base }));
    await act(() => result.current.actions.deleteGoal('nope'));
    expect(core.calls).toEqual([]);
    expect(result.current.undoStack).toEqual([]);
  });

  it('removes a commute exception and undo writes the old km again', async () => {
    const core = installFakeCore({ plan: storedPlan });
    const { result } = await loaded(core);
    await act(() => result.current.actions.setCommuteException('2026-03-02', null));
    expect(result.current.data.plan?.commute.exceptions).toEqual({});
    await act(() => result.current.undoLast());
    expect(core.calls.map((call) => call.args)).toEqual([
      { weekStart: '2026-03-02', km: null },
      { weekStart: '2026-03-02', km: 12 },
    ]);
    expect(result.current.data.plan?.commute.exceptions).toEqual({ '2026-03-02': 12 });
  });

  it('takes before from the newest data, so two saves in one turn undo one at a time', async () => {
    const core = installFakeCore({ plan: storedPlan });
    const { result } = await loaded(core);
    await act(async () => {
      void result.current.actions.saveBlock({ ...base, weeks: 9 });
      await result.current.actions.saveBlock({ ...base, weeks: 10 });
    });
    await act(() => result.current.undoLast());
    expect(core.state.plan.blocks[0].weeks).toBe(9);
    await act(() => result.current.undoLast());
    expect(core.state.plan.blocks[0].weeks).toBe(8);
  });

  it('keeps the newest 50 changes', async () => {
    const core = installFakeCore({ plan: storedPlan });
    const { result } = await loaded(core);
    for (let km = 1; km <= 51; km++) await act(() => result.current.actions.setCommuteKm(km));
    expect(result.current.undoStack).toHaveLength(50);
    expect(result.current.undoStack[0]).toEqual({ kind: 'commuteKm', before: 1, after: 2 });
  });

  it('reports a refused write, reloads the stored plan and leaves no undo step for what was not stored', async () => {
    const core = installFakeCore({ plan: storedPlan });
    const { result } = await loaded(core);
    await act(() => result.current.actions.setCommuteKm(50));
    core.fail('upsert_block', 'disk full');
    await act(() => result.current.actions.saveBlock({ ...base, weeks: 12 }));
    expect(result.current.error).toBe('Could not save “Base”: disk full');
    await waitFor(() => expect(result.current.data.plan?.blocks[0].weeks).toBe(8));
    expect(core.commands()).toContain('get_plan');
    expect(result.current.undoStack).toEqual([{ kind: 'commuteKm', before: 40, after: 50 }]);
  });

  it.each<[string, string, (editing: PlanEditing) => Promise<unknown>, string]>([
    ['week', 'save_week_edits', (e) => e.onSaveEdits({ weekStart: '2026-03-02', sessions: { s: { deleted: true } }, added: [] }), 'Could not save the week: locked'],
    ['test', 'upsert_fitness_test', (e) => e.onSaveTest({ id: 't1', date: '2026-03-03', distanceM: 7000, durationS: 1800 }), 'Could not save the test: locked'],
    ['finding', 'set_finding_ignored', (e) => e.writeIgnored('rule:x', true), 'Could not update the finding: locked'],
  ])('names a failed %s write', async (_name, command, edit, text) => {
    const core = installFakeCore({ plan: storedPlan });
    const { result } = await loaded(core);
    core.fail(command, 'locked');
    await act(() => edit(result.current));
    expect(result.current.error).toBe(text);
  });

  it('refuses a blocks change with an invalid block before its first command, and records nothing', async () => {
    const core = installFakeCore({ plan: storedPlan });
    const { result } = await loaded(core);
    const after = [makeBlock({ id: 'b2', name: 'Long', weeks: 105 }), makeBlock({ id: 'b3', startWeek: '2027-01-04' })];
    await act(() => result.current.actions.replaceBlocks([base], after, 'Plan for Spring Marathon'));
    expect(result.current.error).toBe('Could not save the blocks: invalid block “Long”');
    expect(core.calls).toEqual([]);
    expect(result.current.undoStack).toEqual([]);
    expect(result.current.data.plan?.blocks).toEqual([base]);
  });
});

describe('reloads around writes', () => {
  it('drops a reload that read the plan before a newer write, and reloads afresh', async () => {
    const core = installFakeCore({ plan: storedPlan });
    const { result } = await loaded(core);
    const held = core.hold('get_plan');
    let reload: Promise<void> = Promise.resolve();
    act(() => {
      reload = result.current.reloadAll();
    });
    await held.reached;
    await act(() => result.current.actions.saveBlock({ ...base, weeks: 11 }));
    held.release();
    await act(() => reload);
    await waitFor(() => expect(core.commands().filter((name) => name === 'get_plan')).toHaveLength(2));
    expect(result.current.data.plan?.blocks[0].weeks).toBe(11);
  });

  it('waits for a running write before the fresh reload', async () => {
    const core = installFakeCore({ plan: storedPlan });
    const { result } = await loaded(core);
    const write = core.hold('upsert_block');
    let saving: Promise<boolean> = Promise.resolve(true);
    act(() => {
      saving = result.current.actions.saveBlock({ ...base, weeks: 11 });
    });
    await write.reached;
    await act(() => result.current.reloadAll());
    expect(result.current.data.plan?.blocks[0].weeks).toBe(11);
    const reads = core.commands().filter((name) => name === 'get_plan').length;
    write.release();
    await act(() => saving);
    await waitFor(() => expect(core.commands().filter((name) => name === 'get_plan')).toHaveLength(reads + 1));
    expect(result.current.data.plan?.blocks[0].weeks).toBe(11);
  });
});
