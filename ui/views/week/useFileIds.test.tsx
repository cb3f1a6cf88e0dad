import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { makeActivity } from '../../engine/activities/activityFixtures';
import { commands } from '../../platform/commands';
import { useFileIds } from './useFileIds';

afterEach(() => vi.restoreAllMocks());

/** Each call of the command waits until the test answers it. */
function heldLists() {
  const answers: ((ids: string[]) => void)[] = [];
  vi.spyOn(commands, 'listActivityFileIds').mockImplementation(() => new Promise((resolve) => answers.push(resolve)));
  return (call: number, ids: string[]) => act(async () => answers[call](ids));
}

const first = [makeActivity({ id: 'a1' })];
const second = [makeActivity({ id: 'a1' }), makeActivity({ id: 'a2' })];

describe('useFileIds', () => {
  it('drops a list asked for before the activities changed, even when it comes last', async () => {
    const answer = heldLists();
    const hook = renderHook(({ activities }) => useFileIds(activities), { initialProps: { activities: first } });
    hook.rerender({ activities: second });
    await answer(1, ['a1', 'a2']);
    expect([...hook.result.current]).toEqual(['a1', 'a2']);
    await answer(0, []);
    expect([...hook.result.current]).toEqual(['a1', 'a2']);
  });

  it('drops a list that arrives after the view closed', async () => {
    const answer = heldLists();
    const errors = vi.spyOn(console, 'error');
    const hook = renderHook(() => useFileIds(first));
    const shown = hook.result.current;
    hook.unmount();
    await answer(0, ['a1']);
    expect(hook.result.current).toBe(shown);
    expect(errors).not.toHaveBeenCalled();
  });
});
