import { useRef, useState } from 'react';
import { Tile } from '../../charts/Tile';
import { formatDate } from '../../engine/dates/dates';
import { formatTime } from '../../engine/dates/durations';
import { type CurrentFitness, racesWithResults } from '../../engine/model/fitness';
import type { TrainingState } from '../../engine/model/trainingModel';
import { raceTimeForVdot } from '../../engine/paces/paces';
import type { GoalTarget } from '../../engine/season/goalTargets';
import type { FitnessTest, Race } from '../../engine/types';
import { MethodLink } from '../../methods/MethodLink';
import { firstStop, stopAfter } from '../../platform/hooks/focusStops';
import { useFocusHandOff } from '../../platform/hooks/useFocusHandOff';
import { fitnessSource, nextTest, predictionPoints, racesAwaitingResult, trendPendingText } from './fitnessCardModel';
import { PacesTable, RaceResultsTable, TestsTable } from './FitnessTables';
import { MarathonPredictionChart } from './MarathonPredictionChart';
import { RaceResultPrompt } from './RaceResultPrompt';
import { TestEntryForm } from './TestEntryForm';
import { countOf, formatDecimals } from '../../engine/numbers/shown';

export interface FitnessCardProps {
  training: TrainingState;
  tests: readonly FitnessTest[];
  goal: GoalTarget | null;
  today: string;
  /** True once stored. */
  onSaveTest: (test: FitnessTest) => Promise<boolean>;
  onDeleteTest: (id: string) => void;
  races: readonly Race[];
  /** True once stored. */
  onSaveRace: (race: Race) => Promise<boolean>;
}

function Tiles({ fitness, goal, testWeeks, today }: { fitness: CurrentFitness; goal: GoalTarget | null; testWeeks: ReadonlySet<string>; today: string }) {
  const vdot = formatDecimals(fitness.vdot, 1);
  const next = nextTest(testWeeks, today);
  return (
    <div className="tiles">
      <Tile
        label="Race fitness score"
        method="vdot"
        methodValues={{ vdot: Number(vdot) }}
        value={vdot}
        note={`≈ ${formatTime(raceTimeForVdot(fitness.vdot, 5000))} 5K · ${formatTime(fitness.marathonS)} marathon on speed alone`}
      />
      <Tile
        label="Goal"
        value={goal ? formatTime(goal.targetTimeS) : '–'}
        note={goal ? `${goal.label}${goal.date ? ` · ${formatDate(goal.date)}` : ''}` : 'Add a marathon goal in Macro plan'}
      />
      <Tile
        label="Next fitness test"
        value={next ? `Thu ${formatDate(next.thursday)}` : '–'}
        note={next ? `in ${countOf(next.weeks, 'week')} · 15′ + 30′ all-out + 10′` : 'no running block planned'}
      />
    </div>
  );
}

export function FitnessCard({ training, tests, goal, today, onSaveTest, onDeleteTest, races, onSaveRace }: FitnessCardProps) {
  const { fitness, reference } = training;
  const points = predictionPoints(tests, reference, races);
  const results = racesWithResults(races);
  const source = fitnessSource(fitness, reference, tests.length > 0 || results.length > 0);
  const chartGoal = goal ? { seconds: goal.targetTimeS, label: goal.raceName ?? goal.label, date: goal.date || null } : null;
  // Finish times typed, by race: a race with a result leaves the prompts at once, and comes back with its
  // time as typed when the store refuses it.
  const [finishTexts, setFinishTexts] = useState<Readonly<Record<string, string>>>({});
  const setFinishText = (id: string, text: string) => setFinishTexts((current) => ({ ...current, [id]: text }));
  // A stored result and a deleted test take their own controls away: the focus goes on to the next prompt or
  // what follows the prompts, and to the Delete of the row that took the deleted one's place (the entry form
  // when none is left).
  const card = useRef<HTMLElement>(null);
  const prompts = useRef<HTMLDivElement>(null);
  const handOffFocus = useFocusHandOff();
  const saveResult = async (race: Race) => {
    handOffFocus(() => {
      const others = [...(prompts.current?.children ?? [])].filter(
        (prompt): prompt is HTMLElement => prompt instanceof HTMLElement && prompt.dataset.raceId !== race.id,
      );
      return firstStop(others[0]) ?? stopAfter(card.current, prompts.current);
    });
    if (!(await onSaveRace(race))) return;
    setFinishTexts(({ [race.id]: _stored, ...rest }) => rest);
  };
  const deleteTest = (id: string, row: number) => {
    handOffFocus(() => {
      const deletes = card.current?.querySelectorAll<HTMLElement>('.tests-table .test-delete') ?? [];
      return deletes[Math.min(row, deletes.length - 1)] ?? firstStop(card.current?.querySelector<HTMLElement>('.test-entry'));
    });
    onDeleteTest(id);
  };
  return (
    <section ref={card} className="card fitness-card">
      <div className="chart-title">
        <MethodLink method="training-paces">Training paces</MethodLink> and <MethodLink method="fitness-test">fitness tests</MethodLink>
      </div>
      {reference.placeholder && fitness.source === 'reference' && (
        <div className="banner banner-warning">
          Paces come from a cautious starting estimate (a 25:00 5K). Add a recent race result or a 30′ test below, or set a reference result in
          Settings, to get your own.
        </div>
      )}
      <div className="chart-insight">
        Paces from VDOT {formatDecimals(fitness.vdot, 1)}, {source}
      </div>
      <div className="chart-subtitle">
        Your best recent result sets the paces of every planned session; tests and race results update it. For the marathon prediction, see above:
        this VDOT is speed only.
      </div>
      <div ref={prompts}>
        {racesAwaitingResult(races, today).map((race) => (
          <div key={race.id} data-race-id={race.id}>
            <RaceResultPrompt
              race={race}
              text={finishTexts[race.id] ?? ''}
              onText={(text) => setFinishText(race.id, text)}
              onSave={(saved) => void saveResult(saved)}
            />
          </div>
        ))}
      </div>
      <Tiles fitness={fitness} goal={goal} testWeeks={training.testWeeks} today={today} />
      <div className="fitness-columns">
        <div>
          {points.length >= 2 ? (
            <MarathonPredictionChart points={points} goal={chartGoal} />
          ) : (
            <p className="muted">{trendPendingText(points, reference, source)}</p>
          )}
          <PacesTable paces={fitness.paces} />
        </div>
        <div>
          <TestEntryForm today={today} onSave={onSaveTest} />
          {results.length > 0 && <RaceResultsTable races={results} />}
          {tests.length > 0 && <TestsTable tests={tests} onDelete={deleteTest} />}
        </div>
      </div>
    </section>
  );
}
