import type { Plan } from '../../engine/types';
import { blocksTableRows } from './macroModel';

/** Every block of both lanes as a table, cycling first. */
export function BlocksTable({ plan }: { plan: Plan }) {
  const rows = blocksTableRows(plan);
  return (
    <section className="card blocks-table" aria-label="Blocks">
      <div className="chart-title">Blocks</div>
      <table className="data">
        <thead>
          <tr>
            <th>Lane</th>
            <th>Block</th>
            <th>From</th>
            <th>To</th>
            <th>Weeks</th>
            <th>km/week</th>
          </tr>
        </thead>
        <tbody>
          {rows.map((row) => (
            <tr key={row.id}>
              <td>{row.lane}</td>
              <td className="blocks-name">{row.name}</td>
              <td>{row.from}</td>
              <td>{row.to}</td>
              <td className="num">{row.weeks}</td>
              <td className="num blocks-km">{row.kmPerWeek}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </section>
  );
}
