import type { PlanVsActual } from '../../../engine/runAnalysis/planVsRun';
import { MethodLink } from '../../../methods/MethodLink';
import { SeverityIcon } from '../../../platform/widgets/SeverityIcon';
import { planVsDoneRows } from './comparisonRows';

/** The planned and done totals side by side, and the notes that say how the run went against the plan. */
export function PlanComparison({ comparison }: { comparison: PlanVsActual }) {
  return (
    <section>
      <div className="section-title">
        <MethodLink method="plan-vs-actual">Planned vs done</MethodLink>
      </div>
      <table className="data">
        <thead>
          <tr>
            <th>
              <span className="sr-only">Measure</span>
            </th>
            <th>Planned</th>
            <th>Done</th>
            <th>Difference</th>
          </tr>
        </thead>
        <tbody>
          {planVsDoneRows(comparison).map((row) => (
            <tr key={row.label}>
              <td>{row.label}</td>
              <td className="num">{row.planned}</td>
              <td className="num">{row.done}</td>
              <td className="num">{row.difference}</td>
            </tr>
          ))}
        </tbody>
      </table>
      {comparison.notes.length > 0 && (
        <ul className="notes">
          {comparison.notes.map((note) => (
            <li key={note.text} className={note.kind === 'good' ? 'note-good' : undefined}>
              <SeverityIcon severity={note.kind === 'warning' ? 'warning' : 'info'} />
              <span>{note.text}</span>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
