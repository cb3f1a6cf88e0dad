/** Stands in for a view or card of a later version, so the frame around it can be used already. */
export function ComingPanel({ name }: { name: string }) {
  return (
    <section className="card coming" aria-label={name}>
      <h2>{name}</h2>
      <p className="muted">Coming in a later version.</p>
    </section>
  );
}
