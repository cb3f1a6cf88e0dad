import type { StepRow } from './comparisonRows';

/** Each planned step (a repeat as one row of rep chips) beside the lap that ran it. */
export function StepsAndLaps({ rows }: { rows: readonly StepRow[] }) {
  return (
    <section>
      <div className="section-title">Steps and laps</div>
      <table className="data">
        <thead>
          <tr>
            <th>Step</th>
            <th>Planned</th>
            <th>Target</th>
            <th>Done</th>
            <th>HR</th>
          </tr>
        </thead>
        <tbody>
          {rows.map((row, i) => (
            <tr key={i} className={row.quality ? 'is-quality' : undefined}>
              <td>{row.label}</td>
              <td className="num">{row.planned}</td>
              <td className="num">{row.target}</td>
              <td className="num">{row.chips ? <RepChips row={row} /> : <DoneCell done={row.done} />}</td>
              <td className="num">{row.hr}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </section>
  );
}

function DoneCell({ done }: { done: StepRow['done'] }) {
  if (!done) return null;
  const verdictClass = done.verdict === 'on' ? 'on-target' : done.verdict === 'off' ? 'off-target' : undefined;
  return (
    <span className={verdictClass}>
      {done.pace}
      {done.verdictText}
    </span>
  );
}

function RepChips({ row }: { row: StepRow }) {
  return (
    <>
      <div className="rep-chips" role="group" aria-label={row.onTarget ?? undefined}>
        {row.chips?.map((chip, i) => (
          <span key={i} className={`rep-chip ${chip.onTarget ? 'on' : 'off'}`} title={chip.title}>
            {chip.text}
          </span>
        ))}
      </div>
      <div className="small muted">{row.onTarget}</div>
    </>
  );
}
