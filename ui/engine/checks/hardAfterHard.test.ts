import { describe, expect, it } from 'vitest';
import type { Session } from '../types';
import { hardAfterHardFindings, sessionFixFor } from './hardAfterHard';
import { dayOf, monday, other, run } from './sessionFixtures';

const reported = (sessions: Session[]) => hardAfterHardFindings(monday, sessions).map((f) => [f.sessionId, f.fix]);

describe('hard after hard', () => {
  const intervals = run(1, 'intervals', 10);
  const threshold = run(2, 'threshold', 10);

  it('reports the later of two key runs and swaps it with the run on the nearest free day', () => {
    const thursdayEasy = run(3, 'easy', 8);
    expect(hardAfterHardFindings(monday, [intervals, threshold, thursdayEasy, run(6, 'long', 15)])).toEqual([
      {
        id: `hard-after-hard:${threshold.id}`,
        rule: 'hard-after-hard',
        severity: 'warning',
        title: 'Hard sessions on consecutive days',
        detail:
          'Threshold (Wednesday) is right next to Intervals (Tuesday). Back-to-back hard days leave no time to absorb the work and raise injury risk.',
        fix: "Swap the threshold with Thursday's easy.",
        weekStart: monday,
        sessionId: threshold.id,
        action: { kind: 'swap', sessionId: threshold.id, toDate: dayOf(3), withSessionId: thursdayEasy.id, label: "Swap the threshold with Thursday's easy" },
      },
    ]);
  });

  it('moves it when no run lies on that day', () => {
    const [finding] = hardAfterHardFindings(monday, [intervals, threshold, other(3, 'gym', 'gym')]);
    expect(finding.action).toEqual({ kind: 'move', sessionId: threshold.id, toDate: dayOf(3), label: 'Move the threshold to Thursday' });
    expect(finding.fix).toBe('Move the threshold to Thursday.');
  });

  it.each<[string, Session[], [string, string][]]>([
    [
      'a moved session, back to its planned day',
      [intervals, run(2, 'threshold', 10, { plannedDay: 4 })],
      [[`${monday}:run:4:threshold`, 'Move the threshold back to Friday.']],
    ],
    [
      'a moved earlier session, swapped back with the run on its planned day',
      [run(1, 'intervals', 10, { plannedDay: 5 }), threshold, run(5, 'easy', 8)],
      [[`${monday}:run:5:intervals`, "Swap the intervals with Saturday's easy."]],
    ],
    [
      'three key runs in a row, each reported once',
      [intervals, threshold, run(3, 'repetitions', 8)],
      [
        [threshold.id, 'Move the threshold to Saturday.'],
        [`${monday}:run:3:repetitions`, 'Move the repetitions to Friday.'],
      ],
    ],
    ['a 20 km long run next to a key run', [run(5, 'threshold', 10), run(6, 'long', 20)], [[`${monday}:run:6:long`, 'Move the long run to Thursday.']]],
    ['a 19.9 km long run next to a key run', [run(5, 'threshold', 10), run(6, 'long', 19.9)], []],
    [
      'two key runs on the same day, each the first of its own group; the earlier of two equally near days',
      [run(2, 'intervals', 10), threshold],
      [
        [`${monday}:run:2:intervals`, 'Move the intervals to Monday.'],
        [threshold.id, 'Move the threshold to Monday.'],
      ],
    ],
    ['key runs two days apart', [intervals, run(3, 'threshold', 10)], []],
    [
      'no day left clear of key runs',
      [run(0, 'intervals', 10), run(1, 'threshold', 10), run(3, 'intervals', 10), run(5, 'threshold', 10), run(6, 'long', 25)],
      [
        [`${monday}:run:1:threshold`, 'Turn one of them into an easy run.'],
        [`${monday}:run:6:long`, 'Turn one of them into an easy run.'],
      ],
    ],
  ])('%s', (_, sessions, expected) => {
    expect(reported(sessions)).toEqual(expected);
  });

  it('names every neighbouring key run', () => {
    const [, last] = hardAfterHardFindings(monday, [intervals, threshold, run(3, 'repetitions', 8)]);
    expect(last.detail).toBe(
      'Repetitions (Thursday) is right next to Threshold (Wednesday). Back-to-back hard days leave no time to absorb the work and raise injury risk.',
    );
    const [first] = hardAfterHardFindings(monday, [intervals, threshold, run(3, 'repetitions', 8)]);
    expect(first.detail.startsWith('Threshold (Wednesday) is right next to Intervals (Tuesday) and Repetitions (Thursday).')).toBe(true);
  });

  it('places a fix by the adjacency test it is given', () => {
    const week = [intervals, threshold, run(3, 'repetitions', 8)];
    expect(sessionFixFor(monday, threshold, week)?.toDate).toBe(dayOf(5));
    expect(sessionFixFor(monday, threshold, week, (a, b) => a === b)?.toDate).toBe(dayOf(0));
  });
});
