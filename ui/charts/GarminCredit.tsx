/** The attribution shown under anything drawn from Garmin data. */
export function GarminCredit({ what = 'Data' }: { what?: string }) {
  return (
    <div className="garmin-credit" title="Device data provided by Garmin Connect">
      {what}: Garmin Connect
    </div>
  );
}
